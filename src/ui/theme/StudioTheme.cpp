/*
 * Provides the theme's two time labels by passing the seconds on to the clock text functions.
 */
#include "StudioTheme.h"

#include "ClockText.h"

namespace orvane::StudioTheme {

std::string formatPreciseTimecode(double seconds)
{
    return minutesSecondsFramesText(seconds);
}

std::string formatShortClock(double seconds)
{
    return shortClockText(seconds);
}

} // namespace orvane::StudioTheme
