#pragma once

#include <cstdint>
#include <optional>

namespace orvane {

// seconds × fps rounded to the nearest whole frame, halves away from zero (2.5 gives 3, -2.5
// gives -3). No value when the time is not a finite number or the frame count does not fit a
// signed 64-bit integer.
std::optional<std::int64_t> secondsToFrames(double seconds, std::int64_t fps);

} // namespace orvane
