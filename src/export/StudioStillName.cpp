/*
 * Maps camera numbers to still names: 2 gives StudioCam2, while 0 or 5 gives StudioCam4.
 */
#include "StudioStillName.h"

namespace orvane {

QString studioStillName(std::int64_t camera)
{
    if (camera >= 1 && camera <= 3)
        return QStringLiteral("StudioCam%1").arg(camera);
    return QStringLiteral("StudioCam4");
}

} // namespace orvane
