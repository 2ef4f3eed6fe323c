#pragma once

#include "TimelineRate.h"

#include <cstdint>
#include <optional>

namespace orvane {

// seconds × fps rounded to the nearest whole frame, halves away from zero (2.5 gives 3, -2.5
// gives -3). No value when the time is not a finite number or the frame count does not fit a
// signed 64-bit integer.
std::optional<std::int64_t> secondsToFrames(double seconds, std::int64_t fps);

// The same at a timeline rate: seconds × timebase × 1000/1001 for an NTSC rate, whose counts are
// also kept small enough that the frame times the writers print (frames × 1001) fit 64 bits.
std::optional<std::int64_t> secondsToFrames(double seconds, TimelineRate rate);

} // namespace orvane
