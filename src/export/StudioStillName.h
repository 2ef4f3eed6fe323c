#pragma once

#include <QString>

#include <cstdint>

namespace orvane {

// The resource name of a camera's still: 1 to 3 give StudioCam1 to StudioCam3, every other number
// gives StudioCam4. The workspace views and the sample export pick their pictures through this one map.
QString studioStillName(std::int64_t camera);

} // namespace orvane
