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
// The punch-in of one cut, framed where it is halfway through. With camera files only camera 1,
// the file that shows several people, zooms onto the speaker's face; a cut without a face there,
// or on another camera's file (already that person's own shot), stays full frame.
CutFraming punchInFraming(const CameraSwitchSegment& segment, const SpeakerFaces& faces);

} // namespace orvane
