#include "ConstantRateSampler.h"

#include <algorithm>

namespace orvane {
namespace {

// Container time bases are not exact in seconds; a frame stamped a hair after its slot still owns it.
constexpr double kTimestampToleranceSeconds = 1e-4;

} // namespace

ConstantRateSampler::ConstantRateSampler(double startSeconds, int framesPerSecond, std::int64_t frameCount)
    : start_(startSeconds), rate_(std::max(framesPerSecond, 1)), count_(std::max<std::int64_t>(frameCount, 0))
{
}

double ConstantRateSampler::outputSeconds(std::int64_t index) const
{
    return start_ + static_cast<double>(index) / rate_;
}

std::int64_t ConstantRateSampler::takeFramesBefore(double sourceSeconds)
{
    const std::int64_t first = next_;
    while (next_ < count_ && outputSeconds(next_) < sourceSeconds - kTimestampToleranceSeconds) {
        ++next_;
    }
    return next_ - first;
}

} // namespace orvane
