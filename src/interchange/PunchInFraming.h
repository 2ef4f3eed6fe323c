#pragma once

#include "SpeakerFaces.h"
#include "TimelineOptions.h"

#include <cstdint>

namespace orvane {

// Two speakers sit side by side, so a speaker's half of the picture fills the frame at 2×.
inline constexpr double kPunchInScale = 2.0;

// The punch-in of a cut on `camera`: a camera whose speaker the vertical crop places left or right
// of centre is zoomed onto that position, the picture kept covering the whole frame; a centred
// camera (the wide shot) stays full frame.
CutFraming punchInFraming(std::int64_t camera);
// The same with the analysis' faces: the wide camera stays full frame, a speaker whose face is
// known is zoomed onto that face wherever it sits (the middle too), any other by its seat.
CutFraming punchInFraming(std::int64_t camera, const CameraAim& aim);

} // namespace orvane
