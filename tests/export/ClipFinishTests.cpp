#include "AssCaptionDocument.h"
#include "ClipCaptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace orvane {
namespace {

// a..g, the k-th word said from k - 1 to k seconds.
std::vector<TranscriptWord> sevenWords()
{
    std::vector<TranscriptWord> words;
    for (int k = 0; k < 7; ++k) {
        words.push_back(TranscriptWord{std::string(1, static_cast<char>('a' + k)), double(k), double(k + 1)});
    }
    return words;
}

CameraSwitchSegment segment(const char* speaker, double start, double end)
{
    return CameraSwitchSegment{speaker, 1, "CAM 1", start, end, end - start, ""};
}

std::vector<std::string> phraseTexts(const std::vector<CaptionPhraseTiming>& phrases)
{
    std::vector<std::string> texts;
    for (const auto& p : phrases) {
        texts.push_back(p.text());
    }
    return texts;
}

TEST(ClipCaptions, PhrasesOfFiveAlignedLikeThePreviewAndTimedInClipSeconds)
{
    const auto phrases = clipCaptionPhrases(sevenWords(), {segment("S0", 0, 10)}, 0.0, 10.0);
    ASSERT_EQ(phraseTexts(phrases), (std::vector<std::string>{"a b c d e", "f g"}));
    // A phrase lasts until the next begins; the last is held briefly after its last word.
    EXPECT_DOUBLE_EQ(phrases[0].start, 0.0);
    EXPECT_DOUBLE_EQ(phrases[0].end, 5.0);
    EXPECT_EQ(phrases[0].words[2], (CaptionWordTiming{"c", 2.0, 3.0}));
    EXPECT_EQ(phrases[1].words.back(), (CaptionWordTiming{"g", 6.0, 7.6}));
    EXPECT_EQ(phrases[0].speaker, "S0");

    // A clip from 2.5 s: blocks stay aligned at the segment's first word, times count from the clip.
    const auto late = clipCaptionPhrases(sevenWords(), {segment("S0", 0, 10)}, 2.5, 6.5);
    ASSERT_EQ(phraseTexts(late), (std::vector<std::string>{"d e", "f g"}));
    EXPECT_DOUBLE_EQ(late[0].start, 0.5);
    EXPECT_DOUBLE_EQ(late[1].end, 4.0) << "never past the clip's end";

    // A new segment starts a new block.
    const auto split = clipCaptionPhrases(sevenWords(), {segment("S0", 0, 2.5), segment("S1", 2.5, 10)}, 0, 10);
    EXPECT_EQ(phraseTexts(split), (std::vector<std::string>{"a b c", "d e f g"}));
    EXPECT_EQ(split[1].speaker, "S1");
}

TEST(ClipCaptions, BadWordsAndSegmentsAreLeftOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<TranscriptWord> words{
        {"one", 0.0, 0.5}, {"", 0.5, 0.7},      {"\x01\n\t", 0.7, 0.9}, {"two", nan, 1.2},
        {" th\x07ree ", 1.2, 1.1}, {"f\xC3\xBCr\xFF", 1.5, 2.0}, {"late", 50.0, 51.0},
    };
    // The segment with a time that is not a number and the overlapping one must not matter.
    const auto phrases =
        clipCaptionPhrases(words, {segment("X", nan, 3), segment("A", 0, 3), segment("B", 1, 2)}, 0.0, 10.0);
    // " th\x07ree " ends before it starts: left out, as the caption files leave it out.
    ASSERT_EQ(phraseTexts(phrases), (std::vector<std::string>{"one f\xC3\xBCr"}));
    for (const auto& word : phrases[0].words) {
        EXPECT_LE(word.start, word.end);
    }
    EXPECT_TRUE(clipCaptionPhrases(words, {}, 60.0, 70.0).empty());
    EXPECT_TRUE(clipCaptionPhrases(words, {}, nan, 70.0).empty());

    // Words listed out of order never give overlapping phrases.
    std::vector<TranscriptWord> shuffled = sevenWords();
    std::swap(shuffled[1], shuffled[5]);
    const auto unordered = clipCaptionPhrases(shuffled, {}, 0.0, 10.0);
    for (std::size_t i = 1; i < unordered.size(); ++i) {
        EXPECT_GE(unordered[i].start, unordered[i - 1].end);
    }
}

TEST(AssCaptionDocument, WordTextCannotInjectTagsOrBreaks)
{
    EXPECT_EQ(escapeAssText("{\\an8\\pos(0,0)}x"), "\\{\\\u2060an8\\\u2060pos(0,0)\\}x");
    EXPECT_EQ(escapeAssText("a\\Nb\\hc"), "a\\\u2060Nb\\\u2060hc");
    EXPECT_EQ(escapeAssText("back\\"), "back\\\u2060");

    const CaptionPhraseTiming phrase{{{"{\\c&H0000FF&}red", 0.0, 1.0}, {"ok}", 1.0, 2.0}}, 0.0, 2.0, "S"};
    const std::string document = buildAssCaptionDocument({phrase});
    std::istringstream lines(document);
    std::vector<std::string> events;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Dialogue:", 0) == 0) {
            events.push_back(line);
        }
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "Dialogue: 0,0:00:00.00,0:00:01.00,Caption,,0,0,0,,"
                         "{\\u1\\1c&H002838D2&}\\{\\\u2060c&H0000FF&\\}red{\\r} ok\\}");
    EXPECT_EQ(events[1], "Dialogue: 0,0:00:01.00,0:00:02.00,Caption,,0,0,0,,"
                         "\\{\\\u2060c&H0000FF&\\}red {\\u1\\1c&H002838D2&}ok\\}{\\r}");
    // Inter bold, white on a dark outline, bottom centre, margins clear of the platforms' buttons.
    EXPECT_NE(document.find("Style: Caption,Inter,68,&H00FFFFFF,&H00FFFFFF,&H00101010,&H80000000,-1,"),
              std::string::npos);
    EXPECT_NE(document.find("PlayResX: 1080\nPlayResY: 1920\n"), std::string::npos);
}

TEST(AssCaptionDocument, OverlongWordsAreBrokenAndCut)
{
    const std::string wide(30, 'W');
    const std::string document = buildAssCaptionDocument({CaptionPhraseTiming{{{wide, 0, 1}}, 0, 1, ""}});
    EXPECT_NE(document.find("WWW\\NWWW"), std::string::npos) << "a word wider than a line is broken";

    const std::string endless(200, 'x');
    const std::string cut = buildAssCaptionDocument({CaptionPhraseTiming{{{endless, 0, 1}}, 0, 1, ""}});
    EXPECT_NE(cut.find("\u2026"), std::string::npos);
    EXPECT_EQ(cut.find(std::string(41, 'x')), std::string::npos);
}

} // namespace
} // namespace orvane
