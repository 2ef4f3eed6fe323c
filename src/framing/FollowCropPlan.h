#pragma once

#include "CameraSwitchSegment.h"
#include "SpeakerFaces.h"

#include <cstdint>
#include <vector>

// The framing of each output frame of a clip whose single 9:16 cut follows the speaker: the crop
// centre moves with the preview's spring, and a wide (crosstalk) shot cuts to the wide layout for
// its span. Plain arithmetic, so the plan can be checked without any media.
namespace orvane {

struct FrameFraming {
    // The whole picture letterboxed instead of the 9:16 cut.
    bool wide = false;
    // Crop centre of the 9:16 cut, a fraction of the source width (unused while wide).
    double centerX = 0.5;
    // Set while the cut follows a face: the window is centred on (centerX, aim->centerY) at
    // aim->zoom; aim->centerX is the face's own (dead-zoned) centre the spring moves towards.
    std::optional<FaceAim> aim;

    bool operator==(const FrameFraming&) const = default;
};

// A shot of the wide camera: the analyser labels it "... Wide", the sample episode "... WIDE".
bool isWideShot(const CameraSwitchSegment& segment);

// One framing per output frame for `frameCount` frames at `framesPerSecond` from `clipStartSeconds`
// (episode time). The spring starts settled on the first frame's speaker and advances in its own
// 1/60 s steps, as many as cover each frame's time, towards the camera of the segment the preview
// shows at each step (segmentShownAt), gaps included. Coming back from a wide shot is a cut too:
// the spring starts settled on the speaker again. Empty without segments; the caller then keeps
// one fixed centre. With `faces`, a speaker whose face is known is followed to that face (and
// brought closer when it is small) instead of to the camera's seat.
std::vector<FrameFraming> planFollowFraming(const std::vector<CameraSwitchSegment>& segments,
                                            double clipStartSeconds, std::int64_t frameCount, int framesPerSecond,
                                            const SpeakerFaces& faces = {});

} // namespace orvane
