/*
 * Pins StudioProject::livingSample value by value: title, format, metrics, four ranked clips, five
 * camera segments and a 49-word transcript. Two calls must give equal projects. Clip durations are
 * checked through doubleText, which shows they are computed as end minus start, while segment
 * durations are given literals. The transcript checks require consecutive words to touch exactly
 * and every segment to start where some word starts.
 */
#include "DoubleText.h"
#include "StudioProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orvane {
namespace {

TEST(LivingSample, HoldsTheEpisodeTitleFormatAndFigures)
{
    const StudioProject sample = StudioProject::livingSample();
    EXPECT_EQ(sample.title, "Ep. 48: Indie Studio Economics");
    // The sample has neither a source file nor a clean audio file; its figures are held directly.
    EXPECT_FALSE(sample.sourceURL.has_value());
    EXPECT_FALSE(sample.cleanAudioURL.has_value());
    EXPECT_EQ(sample.durationSeconds, 47.0);
    EXPECT_EQ(sample.resolutionLabel, "4K \xC2\xB7 4-Cam");
    EXPECT_EQ(sample.fps, 30.0);
    // The metrics compare as one value, including the trailing platform name.
    EXPECT_EQ(sample.metrics, (LocalBenchmarkMetrics{0, 172.1, 41.8, 27.6, 12.0, -69.4, 468.0, "Apple Silicon"}));
    // Equal results from a second call mean the sample is built the same way each time.
    EXPECT_EQ(StudioProject::livingSample(), sample);
}

TEST(LivingSample, ClipsAreRankedWithComputedDurationsAndExactTexts)
{
    const auto hooks = StudioProject::livingSample().hooks;
    ASSERT_EQ(hooks.size(), 4u);
    // Byte-exact: typographic quotes E2 80 9C / E2 80 9D and the ellipsis E2 80 A6.
    const ViralHookClip expected[] = {
        {1, "Why Cloud Tools Lose Margin", 0.0, 47.0, 96,
         "\xE2\x80\x9CNobody talks about the hidden cost of uploading 4K multi-cam\xE2\x80\xA6\xE2\x80\x9D",
         "Immediate cost revelation with crisp 4-camera debate cadence.", 5, {1, 2, 3, 4}},
        {2, "The $29 Plugin Tax", 11.4, 33.2, 92,
         "\xE2\x80\x9C" "Every update breaks our multi-cam plugin mid-deadline\xE2\x80\xA6\xE2\x80\x9D",
         "High-pain editor story contrasting plugin lock-in with standalone XML.", 4, {2, 1}},
        {3, "Two Hours Cut in 42 Seconds", 21.8, 47.0, 89,
         "\xE2\x80\x9CWe timed a two-hour episode side-by-side on a Mac\xE2\x80\xA6\xE2\x80\x9D",
         "Concrete before/after timing proof that hooks video podcasters immediately.", 3, {1, 3, 4}},
        {4, "Room Echo to Studio Voice", 33.2, 47.0, 85,
         "\xE2\x80\x9C" "Clean the room floor first so speaker cuts never jitter on laughs\xE2\x80\xA6\xE2\x80\x9D",
         "Actionable studio audio takeaway with audible A/B proof.", 3, {3, 4}},
    };
    // Each clip is compared whole, so any field or byte of text that differs fails the check.
    for (std::size_t i = 0; i < hooks.size(); ++i) EXPECT_EQ(hooks[i], expected[i]) << "clip " << i + 1;

    // In doubles, 33.2 − 11.4 gives 21.800000000000004 and 47.0 − 33.2 gives 13.799999999999997.
    // doubleText must print these full forms, and whole values with ".0", as "47.0" shows.
    const char* const kDurations[] = {"47.0", "21.800000000000004", "25.2", "13.799999999999997"};
    for (std::size_t i = 0; i < hooks.size(); ++i) EXPECT_EQ(doubleText(hooks[i].duration), kDurations[i]);
}

TEST(LivingSample, SegmentsKeepTheirGivenDurations)
{
    const auto segments = StudioProject::livingSample().cameraSegments;
    ASSERT_EQ(segments.size(), 5u);
    const CameraSwitchSegment expected[] = {
        {"SPEAKER_00", 1, "CAM 1 \xC2\xB7 Host", 0.0, 11.4, 11.4,
         "Nobody talks about the hidden cost of uploading four 4K cameras to cloud clippers."},
        {"SPEAKER_01", 2, "CAM 2 \xC2\xB7 Guest A", 11.4, 21.8, 10.4,
         "Every week our upload sat at 45% for an hour before we could review a single clip."},
        {"SPEAKER_00", 1, "CAM 1 \xC2\xB7 Host", 21.8, 33.2, 11.4,
         "Now we cut a two-hour episode in forty-two seconds right on the Mac."},
        {"SPEAKER_02", 3, "CAM 3 \xC2\xB7 Guest B", 33.2, 41.0, 7.8,
         "All four cameras switch cleanly on the active voice without plugin crashes."},
        {"SPEAKER_03", 4, "CAM 4 \xC2\xB7 WIDE", 41.0, 47.0, 6.0,
         "Zero cloud wait, clean voice audio, ready for Final Cut and Premiere."},
    };
    // Each segment is compared whole, including its label and spoken text.
    for (std::size_t i = 0; i < segments.size(); ++i) EXPECT_EQ(segments[i], expected[i]) << "segment " << i + 1;

    // Given, not computed: end - start differs from these literals in the last bits.
    EXPECT_NE(segments[2].end - segments[2].start, 11.4);
    EXPECT_NE(segments[3].end - segments[3].start, 7.8);

    // The id joins camera, start and end with dashes, and each time keeps one decimal, as "41.0"
    // and "0.0" show.
    const char* const kIds[] = {"1-0.0-11.4", "2-11.4-21.8", "1-21.8-33.2", "3-33.2-41.0", "4-41.0-47.0"};
    for (std::size_t i = 0; i < segments.size(); ++i) EXPECT_EQ(segments[i].id(), kIds[i]);
}

TEST(LivingSample, TranscriptIsContinuousAndMeetsTheSegmentBoundaries)
{
    const StudioProject sample = StudioProject::livingSample();
    const auto& words = sample.words;
    // 49 words, so kBoundaries holds 50 times: every word's start plus the last word's end.
    ASSERT_EQ(words.size(), 49u);
    EXPECT_EQ(words.front().id(), "0.0-Nobody");
    EXPECT_EQ(words.back(), (TranscriptWord{"Cut.", 46.1, 47.0}));

    std::string joined;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Words are joined with single spaces so the whole transcript is checked in one
        // comparison.
        joined += (i ? " " : "") + words[i].text;
        if (i + 1 < words.size()) {
            // Exact double equality: no gap or overlap is allowed between neighbouring words.
            EXPECT_EQ(words[i].end, words[i + 1].start) << words[i].text;
        }
    }
    EXPECT_EQ(joined,
              "Nobody talks about the hidden cost of uploading 4K multi-cam to cloud clippers. "
              "Every week our upload sat at 45% for an hour burning credits. "
              "Two hours cut in 42 seconds locally right on your Mac. "
              "Four cameras switch cleanly without plugin freezes. "
              "Zero cloud wait, clean Final Cut.");

    // Word boundaries in order: the start of every word, then the end of the last.
    const double kBoundaries[] = {
        0.0,  0.7,  1.3,  1.9,  2.3,  3.3,  4.1,  4.8,  5.7,  6.4,  8.2,  8.8,  10.0, 11.4, 12.1, 12.7, 13.3,
        14.3, 15.1, 15.7, 16.9, 17.6, 18.2, 19.3, 20.4, 21.8, 22.7, 23.8, 24.8, 25.5, 26.8, 28.1, 29.6, 30.6,
        31.4, 32.2, 33.2, 34.2, 35.4, 36.5, 37.7, 38.9, 39.9, 41.0, 42.0, 43.0, 44.2, 45.2, 46.1, 47.0};
    ASSERT_EQ(std::size(kBoundaries), words.size() + 1);
    for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(words[i].start, kBoundaries[i]) << words[i].text;
    EXPECT_EQ(words.back().end, kBoundaries[words.size()]);

    std::vector<double> wordStarts;
    for (const auto& word : words) wordStarts.push_back(word.start);
    // Each segment start, such as 11.4 or 41.0, must equal some word's start exactly.
    for (const auto& segment : sample.cameraSegments)
        EXPECT_NE(std::find(wordStarts.begin(), wordStarts.end(), segment.start), wordStarts.end())
            << "a word starts where segment " << segment.id() << " starts";
}

} // namespace
} // namespace orvane
