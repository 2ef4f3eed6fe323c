/*
 * Tests captionWords, which turns transcript words into caption words grouped into phrases, and
 * the helpers that read those phrases back. Phrases are blocks of at most five words that restart
 * whenever the covering segment changes; words with nothing showable or bad times are dropped
 * without splitting a run. The later tests use a built result to select phrases inside a time
 * span, to find the word marked at a playback time from the shown segment, and to map an edited
 * phrase line back onto its words' times. phraseTexts joins each phrase so a whole grouping is
 * compared in one assertion.
 */
#include "CaptionWords.h"

#include "../support/OddCaptionWords.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace orvane {
namespace {

// The speaker is "S" plus the camera number, the label is "CAM n", the duration is computed as end
// − start, and the last text field is empty.
CameraSwitchSegment segment(std::int64_t camera, double start, double end)
{
    return CameraSwitchSegment{"S" + std::to_string(camera), camera, "CAM " + std::to_string(camera), start, end,
                               end - start, ""};
}

// w0, w1, … said back to back from `start`, each `seconds` long.
std::vector<TranscriptWord> numberedWords(int count, double start = 0.0, double seconds = 1.0)
{
    std::vector<TranscriptWord> words;
    for (int i = 0; i < count; ++i) {
        // Word i spans start + seconds·i to start + seconds·(i+1), so each word ends exactly where
        // the next begins; with start 10 and seconds 1, w3 runs from 13 to 14.
        words.push_back({"w" + std::to_string(i), start + seconds * i, start + seconds * (i + 1)});
    }
    return words;
}

std::vector<std::string> phraseTexts(const CaptionWords& words)
{
    std::vector<std::string> texts;
    // phrase(p) gives the words of phrase p, which joinedCaptionText turns into one spaced line.
    for (std::size_t p = 0; p < words.phrases.size(); ++p) texts.push_back(joinedCaptionText(words.phrase(p)));
    return texts;
}

TEST(CaptionWords, OddWordTextIsCleanedByOneRule)
{
    for (const test::OddCaptionWord& odd : test::oddCaptionWords()) {
        SCOPED_TRACE(odd.what);
        EXPECT_EQ(captionText(odd.text), odd.shown);
        // A word with nothing showable is left out without breaking its neighbours' phrase.
        const std::vector<TranscriptWord> said{{"before", 0, 1}, {odd.text, 1, 2}, {"after", 2, 3}};
        // With no segments, all three words are one run. If the odd word's shown text is empty, it
        // drops out and its neighbours form a single phrase.
        const CaptionWords words = captionWords(said, {});
        EXPECT_EQ(phraseTexts(words),
                  std::vector<std::string>{odd.shown.empty() ? "before after" : "before " + odd.shown + " after"});
    }
}

TEST(CaptionWords, PhrasesAreBlocksOfFiveWithinEachRunOfOneSegment)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<TranscriptWord> words;
        std::vector<CameraSwitchSegment> segments;
        std::vector<std::string> phrases;
    };
    // Three bad words are slipped in after w2: one ending before it starts, one whose text is only
    // a newline, and one with a NaN start. The grouping must still read as if they were absent.
    std::vector<TranscriptWord> withBadOnes = numberedWords(6);
    withBadOnes.insert(withBadOnes.begin() + 3, {{"late", 2.5, 2.4}, {"\n", 2.6, 2.7}, {"nan", nan, 3.0}});
    // In the second case w0–w2 start in segment 1 (0–3), so their block closes at three words and
    // w3 opens a new block. In the third, w0 starts at 10 inside segment 1 (0–11), and w1,
    // starting at 11, belongs to segment 2. In the fourth, "gap" at 7 lies between 6.5 and 10, so
    // it is given to the first segment and starts a new run after "b".
    const Case cases[] = {
        {"no segments: one run", numberedWords(12), {}, {"w0 w1 w2 w3 w4", "w5 w6 w7 w8 w9", "w10 w11"}},
        {"a new segment starts a new block",
         numberedWords(10),
         {segment(1, 0, 3), segment(2, 3, 10)},
         {"w0 w1 w2", "w3 w4 w5 w6 w7", "w8 w9"}},
        {"a word starting where a segment ends is said in the next one",
         numberedWords(4, 10.0),
         {segment(1, 0, 11), segment(2, 11, 20)},
         {"w0", "w1 w2 w3"}},
        {"words in a gap belong to the first segment, as the picture does there",
         {{"a", 1, 2}, {"b", 5, 6}, {"gap", 7, 8}, {"c", 12, 13}},
         {segment(1, 0, 4), segment(2, 4, 6.5), segment(3, 10, 14)},
         {"a", "b", "gap", "c"}},
        {"words left out break no run", withBadOnes, {}, {"w0 w1 w2 w3 w4", "w5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(phraseTexts(captionWords(c.words, c.segments)), c.phrases);
    }
    // Two of the three inserted words are expected to be counted as bad times.
    EXPECT_EQ(captionWords(withBadOnes, {}).badTimes, 2u);
    const CaptionWords gap = captionWords(cases[3].words, cases[3].segments);
    // The segment field is an index into the segments vector, not a camera number: "gap" gets 0
    // and "c", inside segment(3, 10, 14), gets 2.
    EXPECT_EQ(gap.words[2].segment, 0u);
    EXPECT_EQ(gap.words[3].segment, 2u);
}

TEST(CaptionWords, PhrasesWithinASpanKeepTheEpisodesAlignment)
{
    // Twelve one-second words from 10 s, all in one run, so the episode's blocks are w0–w4, w5–w9
    // and w10–w11.
    const CaptionWords words = captionWords(numberedWords(12, 10.0, 1.0), {});
    const auto texts = [&](double start, double end) {
        std::vector<std::string> out;
        for (const auto& phrase : captionPhrasesWithin(words, start, end)) out.push_back(joinedCaptionText(phrase));
        return out;
    };
    // The span 11–17.6 takes w1 to w7. Blocks are clipped to the span but keep the episode's
    // five-word boundaries, so w1–w4 stay apart from w5–w7.
    EXPECT_EQ(texts(11.0, 17.6), (std::vector<std::string>{"w1 w2 w3 w4", "w5 w6 w7"}));
    // w1 starts at 11 and is kept for a span starting at 11.04 but not at 11.06. The allowance for
    // an early start therefore lies between 0.04 and 0.06 s. A word starting exactly at the span's
    // end is left out.
    EXPECT_EQ(texts(11.04, 17.0), (std::vector<std::string>{"w1 w2 w3 w4", "w5 w6"}))
        << "a word may start a little early; one starting at the end is outside";
    EXPECT_EQ(texts(11.06, 13.5), (std::vector<std::string>{"w2 w3"}));
    // A NaN start, or a span with equal ends, selects nothing.
    EXPECT_TRUE(texts(std::numeric_limits<double>::quiet_NaN(), 20.0).empty());
    EXPECT_TRUE(texts(15.0, 15.0).empty());
}

TEST(CaptionWords, MarkedWordComesFromTheShownSegmentsWords)
{
    // Segment 1 at 0-2, segment 2 at 2-4, a silent segment 3 at 8-9; "five" is said in the gap after
    // segment 2, where segment 1 is shown.
    const std::vector<CameraSwitchSegment> segments{segment(1, 0, 2), segment(2, 2, 4), segment(3, 8, 9)};
    const std::vector<TranscriptWord> said{{"one", 0, 1}, {"two", 1, 2},  {"three", 2, 3},
                                           {"four", 3, 4}, {"five", 5, 6}, {"six", 6.5, 7}};
    const CaptionWords words = captionWords(said, segments);
    // The boundary at 2 splits "one two" from "three four". "five" and "six" fall in the 4–8 gap,
    // which is given to segment 1, a different run from segment 2, so they form a third phrase.
    ASSERT_EQ(phraseTexts(words), (std::vector<std::string>{"one two", "three four", "five six"}));
    struct Case {
        double t;
        const char* word; // nullptr: none
        const char* phrase;
    };
    const Case cases[] = {
        {0.5, "one", "one two"},
        {2.0, "two", "one two"},         // the boundary shows segment 1, whose word "two" ends there
        {2.5, "three", "three four"},
        {5.5, "five", "five six"},       // the gap's words are segment 1's
        {6.2, "five", "five six"},       // between words: the last begun
        {8.5, "six", "five six"},        // segment 3 has no words: all words are candidates
        {-1.0, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        // The result holds indices into words.words and words.phrases. A time before any word
        // yields no value.
        const auto at = captionWordAt(words, segments, c.t);
        ASSERT_EQ(at.has_value(), c.word != nullptr);
        if (!at) continue;
        EXPECT_EQ(words.words[at->word].text, c.word);
        EXPECT_EQ(joinedCaptionText(words.phrase(at->phrase)), c.phrase);
    }
}

TEST(CaptionWords, CorrectedPhraseKeepsEachWordsTime)
{
    const std::vector<TranscriptWord> said{{"w6", 16, 16.5}, {"w7", 17, 17.5}};
    const CaptionWords words = captionWords(said, {});
    // The line is split on spaces and tabs with the outer whitespace dropped. Each piece takes the
    // times of the word at its position, so "Seven" keeps w7's start of 17.
    const auto fixed = correctedPhrase(words.phrase(0), "  six,\tSeven ");
    ASSERT_TRUE(fixed.has_value());
    EXPECT_EQ((*fixed)[0].text, "six,");
    EXPECT_EQ((*fixed)[1].text, "Seven");
    EXPECT_EQ((*fixed)[1].start, 17.0);
    // Three pieces for two words, or one piece for two, gives no value: the pieces must line up
    // with the phrase.
    EXPECT_FALSE(correctedPhrase(words.phrase(0), "six seven eight").has_value());
    EXPECT_FALSE(correctedPhrase(words.phrase(0), "sixseven").has_value());

    // A word whose text holds a space keeps its share of a line of the same shape.
    const CaptionWords spaced = captionWords(std::vector<TranscriptWord>{{"New\nYork", 1, 2}, {"is", 2, 3}}, {});
    ASSERT_EQ(joinedCaptionText(spaced.phrase(0)), "New York is");
    // A line identical to the shown text gives back the original words unchanged.
    EXPECT_EQ(correctedPhrase(spaced.phrase(0), "New York is"), std::vector<CaptionWord>(spaced.words));
    // Two pieces match the two words one to one, so "Newark" replaces the first word and keeps its
    // end of 2.0. Four pieces fit neither the two words nor the three shown tokens, so that line
    // is refused.
    const auto renamed = correctedPhrase(spaced.phrase(0), "Newark is");
    ASSERT_TRUE(renamed.has_value());
    EXPECT_EQ((*renamed)[0].text, "Newark");
    EXPECT_EQ((*renamed)[0].end, 2.0);
    EXPECT_FALSE(correctedPhrase(spaced.phrase(0), "New York City is").has_value());
}

} // namespace
} // namespace orvane
