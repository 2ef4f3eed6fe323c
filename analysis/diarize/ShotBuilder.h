#pragma once

#include "AnalysisTypes.h"
#include "FrameLabels.h"

#include <vector>

namespace orvane::tessaly {

// Turns frame labels into camera shots that cover 0..duration without holes: short backchannels
// and laughs stay on the current speaker, crosstalk longer than a moment goes to the wide camera,
// no shot is shorter than the minimum, and each cut lands just before the new speaker starts.
// Speakers are named by first appearance; speaker k gets close-up camera k + 1 and the wide
// camera comes last. Fills speakerCount and cameraSwitches; excerpts stay empty.
Diarization buildShots(const FrameLabels& labels, double durationSeconds);

} // namespace orvane::tessaly
