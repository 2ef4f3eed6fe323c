#include "PunchInFraming.h"

#include "CropGeometry.h"

#include <algorithm>

namespace orvane {

CutFraming punchInFraming(std::int64_t camera)
{
    const double speakerX = cameraCenterX(camera);
    if (speakerX == 0.5) return {};
    // The frame shows 1/scale of the picture's width; its centre may go no nearer an edge than
    // half of that, or the frame would show past the picture.
    const double halfShown = 0.5 / kPunchInScale;
    return {kPunchInScale, std::clamp(speakerX, halfShown, 1.0 - halfShown), 0.5};
}

CutFraming punchInFraming(std::int64_t camera, const CameraAim& aim)
{
    switch (aim.kind) {
    case CameraAim::Kind::seat: return punchInFraming(camera);
    case CameraAim::Kind::whole: return {};
    case CameraAim::Kind::face: break;
    }
    const double halfShown = 0.5 / kPunchInScale;
    return {kPunchInScale, std::clamp(aim.face.centerX, halfShown, 1.0 - halfShown),
            std::clamp(aim.face.centerY, halfShown, 1.0 - halfShown)};
}

CutFraming punchInFraming(const CameraSwitchSegment& segment, const SpeakerFaces& faces)
{
    const double middle = segment.start + (segment.end - segment.start) / 2.0;
    if (faces.camerasAreFiles()) {
        const CameraAim aim = faces.aimForSegment(segment, middle);
        return aim.kind == CameraAim::Kind::face ? punchInFraming(segment.camera, aim) : CutFraming{};
    }
    return faces.empty() ? punchInFraming(segment.camera)
                         : punchInFraming(segment.camera, faces.aimForSegment(segment, middle));
}

} // namespace orvane
