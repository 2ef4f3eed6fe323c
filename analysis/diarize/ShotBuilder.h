#pragma once

#include "AnalysisTypes.h"
#include "FrameLabels.h"

#include <vector>

namespace orvane::tessaly {

// Close-up cameras for the first speakers and the wide camera: speakers beyond share the wide shot.
constexpr int kMaxShotCameras = 4;

// Turns frame labels into camera shots that cover 0..duration without holes: short backchannels
// and laughs stay on the current speaker, crosstalk longer than a moment goes to the wide camera,
// no shot is shorter than the minimum, and each cut lands just before the new speaker starts.
// Speakers are named by first appearance; speaker k gets close-up camera k + 1 and the wide
// camera comes last. Fills speakerCount and cameraSwitches; excerpts stay empty.
// With `SpeakerOrder::byLabel` speakers are numbered in the order of their labels instead, so
// speakers already named keep their names when a new one is added with the next label.
enum class SpeakerOrder { byFirstAppearance, byLabel };
Diarization buildShots(const FrameLabels& labels, double durationSeconds,
                       SpeakerOrder order = SpeakerOrder::byFirstAppearance);

// Back from shots to frames: each speech frame labelled with the speaker of its shot (SPEAKER_02
// gives 2), crosstalk in crosstalk shots and no speech elsewhere. Exact for shots that buildShots
// made with no more speakers than close-up cameras.
FrameLabels labelsOfShots(const std::vector<Segment>& segments, const std::vector<bool>& speech);

} // namespace orvane::tessaly
