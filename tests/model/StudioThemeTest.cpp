/*
 * Checks StudioTheme's two time formatters and its palette against fixed tables.
 * formatPreciseTimecode prints total minutes without folding them into hours, then seconds, then a
 * last field that, by the table, counts thirtieths of a second truncated. formatShortClock prints
 * mm:ss below an hour and hh:mm:ss from an hour on. Negative, NaN and −infinity inputs read as
 * zero, and very large ones are clamped.
 */
#include "StudioTheme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace orvane {
namespace {

namespace theme = StudioTheme;

struct ClockCase {
    double seconds;
    const char* precise;
    const char* shortClock;
};

TEST(StudioTheme, FormatsTimesTruncatedWithoutFoldingMinutes)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Worked rows: 61.5 s is 1 min 1 s plus 0.5 × 30 = 15. For 59.9 the table expects 26, not 27,
    // because the double nearest 59.9 sits just below it and the field truncates. 2^62 s is
    // 76861433640456465 min and 4 s, or 1281023894007607 h, 45 min and 4 s.
    const ClockCase kCases[] = {
        {0.0, "00:00:00", "00:00"},
        {61.5, "01:01:15", "01:01"},
        {12.999, "00:12:29", "00:12"},
        {59.9, "00:59:26", "00:59"},
        {3599.99, "59:59:29", "59:59"},
        {3600.0, "60:00:00", "01:00:00"},
        {3725.9, "62:05:27", "01:02:05"},
        {6000.1, "100:00:03", "01:40:00"},
        {360000.0, "6000:00:00", "100:00:00"},
        {-5.0, "00:00:00", "00:00"},
        {-0.0, "00:00:00", "00:00"},
        {kNaN, "00:00:00", "00:00"},
        {-std::numeric_limits<double>::infinity(), "00:00:00", "00:00"},
        {0x1p62, "76861433640456465:04:00", "1281023894007607:45:04"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(theme::formatPreciseTimecode(c.seconds), c.precise) << c.seconds;
        EXPECT_EQ(theme::formatShortClock(c.seconds), c.shortClock) << c.seconds;
    }
}

// 9223372036854774784 is 2^63 − 1024, the largest double below 2^63. It is 153722867280912913 min
// and 4 s, and every value from 2^63 up must print exactly like it.
TEST(StudioTheme, TimesBeyondA64BitCountAreClampedNotUndefined)
{
    // Anything from 2^63 s on, infinity included, reads like the largest countable time.
    const std::string largest = theme::formatPreciseTimecode(9223372036854774784.0);
    for (double seconds : {0x1p63, 1e300, std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(theme::formatPreciseTimecode(seconds), largest);
        EXPECT_EQ(theme::formatShortClock(seconds), theme::formatShortClock(9223372036854774784.0));
    }
    EXPECT_EQ(largest, "153722867280912913:04:00");
}

std::string hex(const theme::StudioColor& color)
{
    // Seven characters plus the terminator: '#' and three two-digit hex fields.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color.red8, color.green8, color.blue8);
    return text;
}

TEST(StudioTheme, PaletteComponentsMatchTheirEightBitForms)
{
    const struct {
        const char* name;
        theme::StudioColor color;
        const char* hex;
    } kPalette[] = {
        {"canvas", theme::canvas, "#F6F4EF"},
        {"deck", theme::deck, "#F0EDE6"},
        {"panel", theme::panel, "#FBFAF7"},
        {"elevated", theme::elevated, "#FFFFFF"},
        {"monitorMatte", theme::monitorMatte, "#161514"},
        {"hairline", theme::hairline, "#DAD5CB"},
        {"hairlineStrong", theme::hairlineStrong, "#C8C1B5"},
        {"textPrimary", theme::textPrimary, "#181715"},
        {"textSecondary", theme::textSecondary, "#68635B"},
        {"textTertiary", theme::textTertiary, "#969086"},
        {"vermilion", theme::vermilion, "#D23828"},
        {"sageTape", theme::sageTape, "#C0D3C8"},
        {"sageWave", theme::sageWave, "#4D6E5F"},
        {"ochreTape", theme::ochreTape, "#E4CEA8"},
        {"ochreWave", theme::ochreWave, "#8E6934"},
        {"vuPaper", theme::vuPaper, "#F1E9D3"},
        {"vuShadow", theme::vuShadow, "#C3B89E"},
    };
    for (const auto& entry : kPalette) {
        EXPECT_EQ(hex(entry.color), entry.hex) << entry.name;
        // Only the red channel is cross-checked against its fraction. For vermilion, 0.824 × 255 =
        // 210.12 rounds to 210, the D2 in #D23828.
        EXPECT_EQ(entry.color.red8, std::lround(entry.color.red * 255.0)) << entry.name;
    }
    // These are exact comparisons, so the components must be these double literals themselves and
    // not values recomputed from the 8-bit forms.
    EXPECT_EQ(theme::vermilion.red, 0.824);
    EXPECT_EQ(theme::vermilion.green, 0.22);
    EXPECT_EQ(theme::vermilion.blue, 0.157);
}

} // namespace
} // namespace orvane
