/*
 * Builds every clock text form from a few shared appenders. Each public form first clamps or
 * rounds its input to a whole count of its smallest unit. It then appends zero-padded fields
 * through appendPadded, and appendHoursMinutesSeconds reuses appendMinutesSeconds for the
 * remainder below an hour. SubRip and WebVTT cue times share one builder that differs only in the
 * fraction separator.
 */
#include "ClockText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvane {
namespace {

// The largest double below 2^63: a count of whole units up to it always fits a signed 64-bit integer.
constexpr double kLargestCount = 9223372036854774784.0;

// `value` held to [0, kLargestCount]; NaN reads as 0.
double clampedCount(double value)
{
    // The negated comparison is true for negatives and for NaN, so both give 0.
    if (!(value >= 0.0)) return 0.0;
    // Infinity and anything past the cap become kLargestCount, so the later cast to int64 stays in
    // range.
    return std::min(value, kLargestCount);
}

// Whole units in `value`, truncated.
std::int64_t wholeCount(double value)
{
    // The cast truncates toward zero, so 59.9 gives 59.
    return static_cast<std::int64_t>(clampedCount(value));
}

// At least `digits` digits, never cut.
void appendPadded(std::string& out, std::int64_t value, int digits)
{
    char buffer[24];
    // 24 chars hold any int64 (at most 20 with the sign).
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    // Pads by digits minus the printed length, floored at 0: 7 with two digits gives "07", and 123
    // with two digits gives "123" uncut.
    out.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(digits - (end - buffer), 0)), '0');
    out.append(buffer, end);
}

// All the minutes, then the seconds.
void appendMinutesSeconds(std::string& out, std::int64_t wholeSeconds, int minuteDigits)
{
    // Minutes are not wrapped into hours: 4530 s gives "75:30".
    appendPadded(out, wholeSeconds / 60, minuteDigits);
    out += ':';
    appendPadded(out, wholeSeconds % 60, 2);
}

void appendHoursMinutesSeconds(std::string& out, std::int64_t wholeSeconds, int hourDigits)
{
    // 3725 s gives hours 1 ("01"), then the remaining 125 s gives "02:05".
    appendPadded(out, wholeSeconds / 3600, hourDigits);
    out += ':';
    appendMinutesSeconds(out, wholeSeconds % 3600, 2);
}

std::string cueTimeText(std::int64_t milliseconds, char fractionSeparator)
{
    // Negative milliseconds read as 0.
    const std::int64_t ms = std::max<std::int64_t>(milliseconds, 0);
    std::string out;
    // 3723004 ms gives "01:02:03" plus the separator and "004".
    appendHoursMinutesSeconds(out, ms / 1000, 2);
    out += fractionSeparator;
    appendPadded(out, ms % 1000, 3);
    return out;
}

} // namespace

std::string minutesSecondsFramesText(double seconds)
{
    const double t = clampedCount(seconds);
    const auto whole = static_cast<std::int64_t>(t);
    // Frames are the fractional second times 30, truncated: t = 1.5 gives 15, so "00:01:15".
    const auto frames = static_cast<std::int64_t>((t - static_cast<double>(whole)) * 30.0);
    std::string out;
    appendMinutesSeconds(out, whole, 2);
    out += ':';
    appendPadded(out, frames, 2);
    return out;
}

std::string shortClockText(double seconds)
{
    const std::int64_t whole = wholeCount(seconds);
    std::string out;
    // From 3600 whole seconds on, hours are shown: 3599 gives "59:59", 3600 gives "01:00:00".
    if (whole >= 3600) {
        appendHoursMinutesSeconds(out, whole, 2);
    } else {
        appendMinutesSeconds(out, whole, 2);
    }
    return out;
}

std::string minutesSecondsText(double seconds)
{
    std::string out;
    appendMinutesSeconds(out, wholeCount(seconds), 2);
    return out;
}

std::string bareMinutesSecondsText(double seconds)
{
    std::string out;
    // One minute digit gives "5:07" for 307 s, and more digits as needed.
    appendMinutesSeconds(out, wholeCount(seconds), 1);
    return out;
}

std::string hoursMinutesSecondsText(double seconds)
{
    std::string out;
    appendHoursMinutesSeconds(out, wholeCount(seconds), 2);
    return out;
}

std::string subRipTimeText(std::int64_t milliseconds)
{
    return cueTimeText(milliseconds, ',');
}

std::string webVttTimeText(std::int64_t milliseconds)
{
    return cueTimeText(milliseconds, '.');
}

std::string assTimeText(double seconds)
{
    // Rounds before clamping, so 61.237 s gives 6124 cs. NaN and negatives still become 0.
    const std::int64_t centiseconds = wholeCount(std::round(seconds * 100.0));
    std::string out;
    // 6124 cs gives "0:01:01" then ".24".
    appendHoursMinutesSeconds(out, centiseconds / 100, 1);
    out += '.';
    appendPadded(out, centiseconds % 100, 2);
    return out;
}

} // namespace orvane
