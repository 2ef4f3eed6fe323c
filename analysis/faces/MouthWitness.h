#pragma once

#include "AnalysisTypes.h"
#include "FrameLabels.h"
#include "VoiceMatching.h"

#include <vector>

namespace orvane::tessaly {

// The picture as a witness for the voices: two people with nearly the same voice sound like one,
// but their mouths take turns. Splits, in `labels` (a speaker index per 10 ms frame), each voice
// whose speech two faces' mouths explain in turn, one moving while the other rests and then the
// other way round, each for a good share of the voice's speech and several seconds. Faces that
// already speak for another voice are left to it, and a face alone is no witness. The face that
// leads the voice more keeps its label; the other's speech gets the next free label. Each run of
// speech goes whole to the face whose mouth moves most there, unless the moving mouth changes
// inside it: it is then cut there, at a frame quieter than the run and outside `words`.
// `mouths` holds each face track's motion samples in time order; `levelsDb` the frame levels.
// Returns how many voices were split (0: the labels are as they were).
int splitVoicesByMouths(FrameLabels& labels, const std::vector<std::vector<MouthMotion>>& mouths,
                        const std::vector<float>& levelsDb, const std::vector<Word>& words);

} // namespace orvane::tessaly
