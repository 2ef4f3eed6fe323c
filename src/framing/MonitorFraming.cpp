/*
 * Chooses the source rectangle a camera monitor shows: the largest window of the monitor's shape,
 * kept whole for a whole aim or the wide camera's seat aim. Otherwise the window shrinks to a
 * speaker shot centred on the seat or the face, and is then clamped inside the picture.
 */
#include "MonitorFraming.h"

#include <algorithm>

namespace orvane {

GeometryRect monitorSourceRect(int pictureWidth, int pictureHeight, double monitorAspect, std::int64_t camera,
                               const CameraAim& aim)
{
    const double width = std::max(pictureWidth, 1);
    const double height = std::max(pictureHeight, 1);
    const double aspect = monitorAspect > 0.0 ? monitorAspect : width / height;
    // The largest window of the monitor's shape inside the picture.
    double cutWidth = std::min(width, height * aspect);
    double cutHeight = cutWidth / aspect;
    double centreX = width / 2.0;
    double centreY = height / 2.0;
    const bool whole = aim.kind == CameraAim::Kind::whole || (aim.kind == CameraAim::Kind::seat && camera == kWideCamera);
    if (!whole) {
        // A 16:9 monitor on a 16:9 picture is cut to half size. A monitor window already under
        // half the width is not shrunk further.
        const double closer = std::min(1.0, kSpeakerShotWidthShare * width / cutWidth);
        cutWidth *= closer;
        cutHeight *= closer;
        centreX = previewTargetCenterX(camera) * width;
        if (aim.kind == CameraAim::Kind::face) {
            centreX = aim.face.centerX * width;
            centreY = aim.face.centerY * height;
        }
    }
    const double x = std::clamp(centreX - cutWidth / 2.0, 0.0, width - cutWidth);
    const double y = std::clamp(centreY - cutHeight / 2.0, 0.0, height - cutHeight);
    return {x, y, cutWidth, cutHeight};
}

} // namespace orvane
