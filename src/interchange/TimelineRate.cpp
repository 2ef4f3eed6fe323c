#include "TimelineRate.h"

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

constexpr std::int64_t kNtscTimebases[] = {24, 30, 60};
// Sources report these rates as 23.976, 23.98, 29.97 or 59.94; whole rates are 0.02 or more away.
constexpr double kNtscTolerance = 0.005;

} // namespace

std::string TimelineRate::text() const
{
    return ntsc ? std::to_string(numerator()) + "/" + std::to_string(denominator())
                : std::to_string(timebase);
}

TimelineRate timelineRateForFps(double fps)
{
    for (const std::int64_t timebase : kNtscTimebases) {
        const TimelineRate ntsc(timebase, true);
        if (std::abs(fps - ntsc.framesPerSecond()) < kNtscTolerance) return ntsc;
    }
    // Far beyond any frame rate, and inside what llround can return.
    constexpr double kLimit = 1e15;
    return TimelineRate(std::llround(std::clamp(fps, -kLimit, kLimit)));
}

} // namespace orvane
