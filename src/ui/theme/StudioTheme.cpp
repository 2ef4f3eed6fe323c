#include "StudioTheme.h"

#include <algorithm>
#include <cstdint>

namespace orvane::StudioTheme {
namespace {

// The largest double below 2^63. Times from 2^63 s on (and infinity) are shown as this, so the
// whole-second count always fits a signed 64-bit integer.
constexpr double kLargestClockSeconds = 9223372036854774784.0;

double clampedSeconds(double seconds)
{
    if (!(seconds >= 0.0)) return 0.0; // negative or NaN
    return std::min(seconds, kLargestClockSeconds);
}

// At least two digits, never cut.
void appendField(std::string& out, std::int64_t value)
{
    if (value < 10) out += '0';
    out += std::to_string(value);
}

} // namespace

std::string formatPreciseTimecode(double seconds)
{
    const double t = clampedSeconds(seconds);
    const auto whole = static_cast<std::int64_t>(t);
    const auto frames = static_cast<std::int64_t>((t - static_cast<double>(whole)) * 30.0);
    std::string out;
    appendField(out, whole / 60);
    out += ':';
    appendField(out, whole % 60);
    out += ':';
    appendField(out, frames);
    return out;
}

std::string formatShortClock(double seconds)
{
    const auto s = static_cast<std::int64_t>(clampedSeconds(seconds));
    std::string out;
    if (s >= 3600) {
        appendField(out, s / 3600);
        out += ':';
    }
    appendField(out, (s % 3600) / 60);
    out += ':';
    appendField(out, s % 60);
    return out;
}

} // namespace orvane::StudioTheme
