/*
 * Table-driven tests fix what xmlEscape and secondsToFrames return for ordinary input and for each
 * edge case. Each table row is checked on its own, with its name or values traced so that a
 * failure points at the row.
 */
#include "SecondsToFrames.h"
#include "XmlEscape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace orvane {
namespace {

using namespace std::string_literals;

TEST(XmlEscape, EscapesMarkupAndDropsWhatXmlForbids)
{
    struct Case {
        const char* name;
        std::string text;
        std::string escaped;
    };
    // Markup becomes entities, with the ampersand escaped before anything else, so existing
    // entities are escaped again. Tab, newline and carriage return stay. C0 controls, NUL, bytes
    // outside valid UTF-8, surrogates, code points past U+10FFFF and the two noncharacters are
    // dropped, while U+FFFD itself is kept.
    const Case cases[] = {
        {"markup", "Q&A <live> \"now\"", "Q&amp;A &lt;live&gt; &quot;now&quot;"},
        {"ampersand first", "&lt; & &amp;", "&amp;lt; &amp; &amp;amp;"},
        {"left alone", "it's\ta\nb\rc — “Ünïcødé” · …", "it's\ta\nb\rc — “Ünïcødé” · …"},
        {"four-byte character", "clip \xF0\x9F\x8E\xAC", "clip \xF0\x9F\x8E\xAC"},
        {"C0 controls", "a\x01" "b\x1B" "c\x1F" "d", "abcd"},
        {"embedded NUL", "Cam\0 1"s, "Cam 1"},
        {"DEL and C1 are allowed", "x\x7F" "y\xC2\x85", "x\x7F" "y\xC2\x85"},
        {"stray continuation", "a\x80" "b\xBF", "ab"},
        {"truncated sequence", "a\xE2\x80" "b\xE2", "ab"},
        {"overlong", "a\xC0\xAF" "b\xE0\x80\xAF" "c\xF0\x80\x80\xAF", "abc"},
        {"surrogate", "a\xED\xA0\x80" "b", "ab"},
        {"beyond U+10FFFF", "a\xF4\x90\x80\x80" "b\xF5\x80\x80\x80", "ab"},
        {"noncharacters FFFE FFFF", "a\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c\xEF\xBF\xBD", "abc\xEF\xBF\xBD"},
        {"latin-1 bytes", "caf\xE9 <ok>", "caf &lt;ok&gt;"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xmlEscape(c.text), c.escaped);
    }
}

TEST(SecondsToFrames, RoundsHalvesAwayFromZeroAndRefusesWhatDoesNotFit)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Exactly 2^63: negated it is the smallest int64, but positive it is one past the largest.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    struct Case {
        double seconds;
        std::int64_t fps;
        std::optional<std::int64_t> frames;
    };
    // Halves round away from zero: 2.5 s at 1 fps gives 3, and 1/60 s at 30 fps is half a frame,
    // so 1. At 30 fps, 3.0e17 s gives 9.0e18 frames, which fits in int64, but 3.1e17 s gives
    // 9.3e18, which does not, so the result is nullopt.
    const Case cases[] = {
        {2.5, 1, 3},
        {-2.5, 1, -3},
        {1.0 / 60.0, 30, 1},
        {11.4, 30, 342},
        {33.2, 30, 996},
        {0.0, 30, 0},
        {-0.4, 30, -12},
        {0.01, 30, 0},
        {3.0e17, 30, 9000000000000000000},
        {-kTwoTo63, 1, std::numeric_limits<std::int64_t>::min()},
        {kTwoTo63, 1, std::nullopt},
        {3.1e17, 30, std::nullopt},
        {-3.1e17, 30, std::nullopt},
        {100.0, std::numeric_limits<std::int64_t>::max(), std::nullopt},
        {1e300, 30, std::nullopt},
        {std::nan(""), 30, std::nullopt},
        {kInf, 30, std::nullopt},
        {-kInf, 30, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.fps << " fps");
        EXPECT_EQ(secondsToFrames(c.seconds, c.fps), c.frames);
    }
}

} // namespace
} // namespace orvane
