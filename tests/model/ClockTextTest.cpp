/*
 * Pins every clock-text formatter to one table of seconds and the two cue formatters to one table
 * of whole milliseconds. Negative, NaN and negative-infinite input all read as zero. Positive
 * infinity clamps to the largest signed 64-bit count of each form's unit. Only the ASS form
 * rounds.
 */
#include "ClockText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace orvane {
namespace {

TEST(ClockText, EveryFormTruncatesOrRoundsAsItSaysAndReadsBadTimesAsZero)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double seconds;
        const char* minutesSecondsFrames;
        const char* shortClock;
        const char* minutesSeconds;
        const char* bareMinutesSeconds;
        const char* hoursMinutesSeconds;
        const char* ass;
    };
    // Frames count at 30 per second and are truncated: 3725.456 s is 62 min 5 s plus 0.456 s, and
    // 0.456 × 30 = 13.68 shows as 13. The ASS form rounds to hundredths, giving .46. Short clock
    // and hours forms switch to hours at 3600 s, while the minutes forms keep counting past 60, as
    // 62:05 shows. For infinity, the clamp is 2^63 − 1 seconds for most forms but hundredths for
    // ASS, so its hour figure is a hundred times smaller.
    const Case cases[] = {
        {0.0, "00:00:00", "00:00", "00:00", "0:00", "00:00:00", "0:00:00.00"},
        // Only the ASS form rounds: 59.9996 s is a minute there and 59 s everywhere else.
        {59.9996, "00:59:29", "00:59", "00:59", "0:59", "00:00:59", "0:01:00.00"},
        {95.0, "01:35:00", "01:35", "01:35", "1:35", "00:01:35", "0:01:35.00"},
        {3725.456, "62:05:13", "01:02:05", "62:05", "62:05", "01:02:05", "1:02:05.46"},
        {360000.0, "6000:00:00", "100:00:00", "6000:00", "6000:00", "100:00:00", "100:00:00.00"},
        {-2.0, "00:00:00", "00:00", "00:00", "0:00", "00:00:00", "0:00:00.00"},
        {-0.004, "00:00:00", "00:00", "00:00", "0:00", "00:00:00", "0:00:00.00"},
        {kNaN, "00:00:00", "00:00", "00:00", "0:00", "00:00:00", "0:00:00.00"},
        {-kInf, "00:00:00", "00:00", "00:00", "0:00", "00:00:00", "0:00:00.00"},
        // Past a 64-bit count: the largest count, never undefined.
        {kInf, "153722867280912913:04:00", "2562047788015215:13:04", "153722867280912913:04",
         "153722867280912913:04", "2562047788015215:13:04", "25620477880152:09:07.84"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(minutesSecondsFramesText(c.seconds), c.minutesSecondsFrames);
        EXPECT_EQ(shortClockText(c.seconds), c.shortClock);
        EXPECT_EQ(minutesSecondsText(c.seconds), c.minutesSeconds);
        EXPECT_EQ(bareMinutesSecondsText(c.seconds), c.bareMinutesSeconds);
        EXPECT_EQ(hoursMinutesSecondsText(c.seconds), c.hoursMinutesSeconds);
        EXPECT_EQ(assTimeText(c.seconds), c.ass);
    }
}

TEST(ClockText, CueTimesFromWholeMilliseconds)
{
    struct Case {
        std::int64_t milliseconds;
        const char* subRip;
    };
    // −1 ms reads as zero, like negative seconds.
    const Case cases[] = {
        {0, "00:00:00,000"},
        {59'999, "00:00:59,999"},
        {3'725'046, "01:02:05,046"},
        {360'000'000, "100:00:00,000"},
        {-1, "00:00:00,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        EXPECT_EQ(subRipTimeText(c.milliseconds), c.subRip);
        // The milliseconds are always three digits, so the separator sits four characters from the
        // end. WebVTT differs from SubRip only by a dot there.
        std::string vtt = c.subRip;
        vtt[vtt.size() - 4] = '.';
        EXPECT_EQ(webVttTimeText(c.milliseconds), vtt);
    }
}

} // namespace
} // namespace orvane
