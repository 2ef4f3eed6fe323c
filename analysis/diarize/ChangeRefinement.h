#pragma once

#include "FrameLabels.h"
#include "SpeechActivity.h"

#include <cstddef>
#include <vector>

namespace orvane::tessaly {

// Moves each change of voice inside a speech run to the frame where the evidence flips: within
// `reach` frames either side (and never past the changes before and after it), the point where
// the running sum of the old voice's frame scores over the new one's peaks, so the frames before
// it sound more like the old voice and those after it more like the new one. Smoothed decisions
// land late or early by up to their smoothing; this puts the cut on the frame.
// `scores[v][f]` is voice v's log-likelihood of frame f.
void refineChanges(FrameLabels& labels, const std::vector<std::vector<double>>& scores, const std::vector<FrameSpan>& runs,
                   std::size_t reach);

} // namespace orvane::tessaly
