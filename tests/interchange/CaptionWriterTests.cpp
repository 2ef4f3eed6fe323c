/*
 * Checks the SubRip and WebVTT writers against exact text: one cue list written in both notations,
 * an empty list, cue text and speaker names that hold markup, arrows and control characters, and
 * times that are unrounded, negative, reversed, not finite, overlapping or past a hundred hours.
 */
#include "SubRipWriter.h"
#include "WebVttWriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace orvane {
namespace {

TEST(CaptionWriters, WriteEachFormatsOwnNotation)
{
    const std::vector<CaptionCue> cues = {
        {0.0, 2.4996, "Welcome back to\nthe show.", "Speaker A"},
        {3.0, 4.5, "Thanks.", ""},
    };
    // SubRip numbers its cues from 1, puts a comma before the milliseconds and leaves the speaker
    // out; 2.4996 s rounds to 2,500.
    EXPECT_EQ(buildSubRip(cues),
              "1\n00:00:00,000 --> 00:00:02,500\nWelcome back to\nthe show.\n\n"
              "2\n00:00:03,000 --> 00:00:04,500\nThanks.\n\n");
    EXPECT_EQ(buildWebVtt(cues),
              "WEBVTT\n"
              "\n00:00:00.000 --> 00:00:02.500\n<v Speaker A>Welcome back to\nthe show.</v>\n"
              "\n00:00:03.000 --> 00:00:04.500\nThanks.\n");
}

TEST(CaptionWriters, NoCuesGiveAnEmptySubRipAndAHeaderOnlyWebVtt)
{
    EXPECT_EQ(buildSubRip({}), "");
    EXPECT_EQ(buildWebVtt({}), "WEBVTT\n");
}

TEST(CaptionWriters, HostileTextStaysInsideItsCue)
{
    const std::vector<CaptionCue> cues = {
        {1.0, 2.0, "a --> b <i>&amp;</i>\x01\tc\r", "Dr <Who> & co\n"},
        {2.0, 3.0, "\n\n  \x02\n", "Speaker B"},  // nothing printable: left out
        {3.0, 4.0, "first\n\nsecond", ""},        // an empty line would end the cue
    };
    // The \x01 and the tab collapse into one space and the carriage return goes; the second cue
    // has nothing printable and is dropped, so the third cue is numbered 2, and its blank line is
    // removed.
    EXPECT_EQ(buildSubRip(cues),
              "1\n00:00:01,000 --> 00:00:02,000\na -> b <i>&amp;</i> c\n\n"
              "2\n00:00:03,000 --> 00:00:04,000\nfirst\nsecond\n\n");
    // WebVTT escapes <, > and & in both the text and the speaker, which also breaks up the arrow,
    // and it drops the speaker's trailing newline.
    EXPECT_EQ(buildWebVtt(cues),
              "WEBVTT\n"
              "\n00:00:01.000 --> 00:00:02.000\n"
              "<v Dr &lt;Who&gt; &amp; co>a --&gt; b &lt;i&gt;&amp;amp;&lt;/i&gt; c</v>\n"
              "\n00:00:03.000 --> 00:00:04.000\nfirst\nsecond\n");
}

TEST(CaptionWriters, TimesAreRoundedNeverNegativeAndNeverGoBack)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<CaptionCue> cues;
        std::string srtTimes;  // the timing lines, one per written cue
    };
    // In the overlap case the cue at 11 s moves to the previous cue's end, 12 s. The cue at 9 s
    // then starts at 13 s with a length of one millisecond, the same length a reversed cue gets.
    const Case cases[] = {
        {"rounded to the millisecond", {{1.0004, 1.0006, "x", ""}}, "00:00:01,000 --> 00:00:01,001\n"},
        {"negative start", {{-2.0, 0.5, "x", ""}}, "00:00:00,000 --> 00:00:00,500\n"},
        {"end before start", {{5.0, 4.0, "x", ""}}, "00:00:05,000 --> 00:00:05,001\n"},
        {"not numbers", {{kNaN, 1.0, "x", ""}, {0.0, kInf, "y", ""}, {2.0, 3.0, "z", ""}},
         "00:00:02,000 --> 00:00:03,000\n"},
        {"overlap pushed after the previous cue",
         {{10.0, 12.0, "x", ""}, {11.0, 13.0, "y", ""}, {9.0, 9.5, "z", ""}},
         "00:00:10,000 --> 00:00:12,000\n00:00:12,000 --> 00:00:13,000\n"
         "00:00:13,000 --> 00:00:13,001\n"},
        {"over a hundred hours", {{360000.0, 363599.9995, "x", ""}},
         "100:00:00,000 --> 101:00:00,000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string times;
        const std::string srt = buildSubRip(c.cues);
        for (std::size_t at = srt.find(" --> "); at != std::string::npos;
             at = srt.find(" --> ", at + 1)) {
            // The timing line starts just after the newline that comes before the arrow, because
            // each cue's number line sits above it.
            const std::size_t lineStart = srt.rfind('\n', at) + 1;
            times += srt.substr(lineStart, srt.find('\n', at) - lineStart + 1);
        }
        EXPECT_EQ(times, c.srtTimes);
    }
}

} // namespace
} // namespace orvane
