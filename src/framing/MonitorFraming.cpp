#include "MonitorFraming.h"

#include <algorithm>

namespace orvane {

GeometryRect monitorSourceRect(int pictureWidth, int pictureHeight, double monitorAspect, std::int64_t camera)
{
    const double width = std::max(pictureWidth, 1);
    const double height = std::max(pictureHeight, 1);
    const double aspect = monitorAspect > 0.0 ? monitorAspect : width / height;
    // The largest window of the monitor's shape inside the picture.
    double cutWidth = std::min(width, height * aspect);
    double cutHeight = cutWidth / aspect;
    double centreX = width / 2.0;
    if (camera != kWideCamera) {
        const double closer = std::min(1.0, kSpeakerShotWidthShare * width / cutWidth);
        cutWidth *= closer;
        cutHeight *= closer;
        centreX = previewTargetCenterX(camera) * width;
    }
    const double x = std::clamp(centreX - cutWidth / 2.0, 0.0, width - cutWidth);
    return {x, (height - cutHeight) / 2.0, cutWidth, cutHeight};
}

} // namespace orvane
