#include "SecondsToFrames.h"

#include <cmath>

namespace orvane {

std::optional<std::int64_t> secondsToFrames(double seconds, std::int64_t fps)
{
    const double frames = std::round(seconds * static_cast<double>(fps));
    // 2^63 is exact in a double; every whole double in [-2^63, 2^63) converts without overflow.
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(frames) || frames < -kLimit || frames >= kLimit) return std::nullopt;
    return static_cast<std::int64_t>(frames);
}

std::optional<std::int64_t> secondsToFrames(double seconds, TimelineRate rate)
{
    if (!rate.ntsc) return secondsToFrames(seconds, rate.timebase);
    const double frames = std::round(seconds * static_cast<double>(rate.numerator()) / 1001.0);
    // 2^63 / 1001, leaving room for the one frame a span may add.
    constexpr double kLimit = 9214137109324584.0;
    if (!std::isfinite(frames) || frames < -kLimit || frames >= kLimit) return std::nullopt;
    return static_cast<std::int64_t>(frames);
}

} // namespace orvane
