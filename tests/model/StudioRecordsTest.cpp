/*
 * Checks the value rules of the studio's small record types: how doubles are written as text, and
 * how a clip derives its duration. It also checks which fields make up the text identity of
 * segments and words, and that equality and hashing take every field into account. Finally it
 * checks that the crop-framing and audio-audit modes convert to and from their display labels only
 * on an exact match.
 */
#include "AudioAuditMode.h"
#include "CameraSwitchSegment.h"
#include "CropFramingMode.h"
#include "DoubleText.h"
#include "LocalBenchmarkMetrics.h"
#include "TranscriptWord.h"
#include "ViralHookClip.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>

namespace orvane {
namespace {

TEST(DoubleText, WritesTheShortestExactFormWithADigitAfterThePoint)
{
    const struct {
        double value;
        const char* text;
    } kCases[] = {
        {0.0, "0.0"},        {47.0, "47.0"},      {11.4, "11.4"},       {33.2 - 11.4, "21.800000000000004"},
        {-69.4, "-69.4"},    {-0.0, "-0.0"},      {0.0001, "0.0001"},   {1e15, "1000000000000000.0"},
        {1e-05, "1e-05"},    {1e16, "1e+16"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(doubleText(c.value), c.text);
        // Reading the text back with std::stod must give the same double, so the shortest form
        // still round-trips; 21.800000000000004 cannot be shortened to 21.8.
        EXPECT_EQ(std::stod(doubleText(c.value)), c.value) << c.text;
    }
}

TEST(StudioRecords, ClipComputesItsDurationUnrounded)
{
    // The arguments are rank, title, start, end, score, hook, reason, camera cuts and speakers.
    // Duration is not passed; it is computed as end minus start.
    const ViralHookClip clip(2, "T", 11.4, 33.2, 92, "h", "r", 4, {2, 1});
    EXPECT_EQ(clip.duration, 33.2 - 11.4);
    EXPECT_EQ(doubleText(clip.duration), "21.800000000000004");
    // The clip's id is its rank.
    EXPECT_EQ(clip.id(), 2);
}

TEST(StudioRecords, IdentitiesFollowCameraTimesAndText)
{
    // The id joins camera, start and end with hyphens, with times in doubleText form; speaker,
    // label, duration and excerpt are left out. The second case shows that an empty label and a
    // duration unlike end minus start do not change it.
    EXPECT_EQ((CameraSwitchSegment{"SPEAKER_00", 1, "CAM 1", 0.0, 11.4, 11.4, ""}.id()), "1-0.0-11.4");
    EXPECT_EQ((CameraSwitchSegment{"SPEAKER_03", 12, "", 41.0, 47.0, 1.0, ""}.id()), "12-41.0-47.0");
    // A word's id is its start time, then its text; the end is left out.
    EXPECT_EQ((TranscriptWord{"talks", 0.7, 1.3}.id()), "0.7-talks");

    // Same camera and times, different speaker and label: same identity.
    const CameraSwitchSegment a{"A", 2, "CAM 2", 3.5, 4.0, 0.5, "x"};
    const CameraSwitchSegment b{"B", 2, "Other", 3.5, 4.0, 9.0, "y"};
    // a and b differ in every field except camera, start and end, so their ids match while ==
    // still tells them apart.
    EXPECT_EQ(a.id(), b.id());
    EXPECT_NE(a, b);
    EXPECT_EQ((TranscriptWord{"so", 2.0, 3.0}.id()), (TranscriptWord{"so", 2.0, 9.0}.id()));
}

// Equal values must give equal hashes, or hashed containers would keep both as separate entries.
template <typename T>
void expectEqualWithEqualHash(const T& a, const T& b)
{
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<T>{}(a), std::hash<T>{}(b));
}

TEST(StudioRecords, EqualityAndHashingCoverEveryField)
{
    const ViralHookClip clip(1, "T", 0.0, 10.0, 90, "h", "r", 3, {1, 2});
    expectEqualWithEqualHash(clip, ViralHookClip(1, "T", 0.0, 10.0, 90, "h", "r", 3, {1, 2}));
    // Numeric comparison: -0.0 equals 0.0, so both must hash alike.
    expectEqualWithEqualHash(clip, ViralHookClip(1, "T", -0.0, 10.0, 90, "h", "r", 3, {1, 2}));

    // Each entry differs from clip in one field; the last two change the speaker list by order and
    // by length. The set ending with 11 elements shows that no two of them compare equal, so order
    // within speakers counts.
    const ViralHookClip changes[] = {
        {2, "T", 0.0, 10.0, 90, "h", "r", 3, {1, 2}},  {1, "U", 0.0, 10.0, 90, "h", "r", 3, {1, 2}},
        {1, "T", 0.5, 10.0, 90, "h", "r", 3, {1, 2}},  {1, "T", 0.0, 10.5, 90, "h", "r", 3, {1, 2}},
        {1, "T", 0.0, 10.0, 91, "h", "r", 3, {1, 2}},  {1, "T", 0.0, 10.0, 90, "H", "r", 3, {1, 2}},
        {1, "T", 0.0, 10.0, 90, "h", "R", 3, {1, 2}},  {1, "T", 0.0, 10.0, 90, "h", "r", 4, {1, 2}},
        {1, "T", 0.0, 10.0, 90, "h", "r", 3, {2, 1}},  {1, "T", 0.0, 10.0, 90, "h", "r", 3, {1, 2, 3}},
    };
    std::unordered_set<ViralHookClip> distinct{clip};
    for (const auto& other : changes) {
        EXPECT_NE(clip, other);
        distinct.insert(other);
    }
    EXPECT_EQ(distinct.size(), std::size(changes) + 1);
    // Duration is a field of its own: changing only it makes the clip unequal, even though start
    // and end are the same.
    ViralHookClip longer = clip;
    longer.duration = 11.0;
    EXPECT_NE(clip, longer);

    const CameraSwitchSegment segment{"S", 1, "L", 0.0, 1.0, 1.0, "e"};
    expectEqualWithEqualHash(segment, CameraSwitchSegment{"S", 1, "L", 0.0, 1.0, 1.0, "e"});
    EXPECT_NE(segment, (CameraSwitchSegment{"S", 1, "L", 0.0, 1.0, 2.0, "e"}));
    EXPECT_NE(segment, (CameraSwitchSegment{"S", 1, "L", 0.0, 1.0, 1.0, "f"}));

    expectEqualWithEqualHash(TranscriptWord{"a", 1.0, 2.0}, TranscriptWord{"a", 1.0, 2.0});
    EXPECT_NE((TranscriptWord{"a", 1.0, 2.0}), (TranscriptWord{"a", 1.0, 2.5}));

    const LocalBenchmarkMetrics metrics{0, 172.1, 41.8, 27.6, 12.0, -69.4, 468.0, "M5 ANE"};
    // Only the seventh value differs in the unequal case that follows, so equality reaches that
    // field as well.
    expectEqualWithEqualHash(metrics, LocalBenchmarkMetrics{0, 172.1, 41.8, 27.6, 12.0, -69.4, 468.0, "M5 ANE"});
    EXPECT_NE(metrics, (LocalBenchmarkMetrics{0, 172.1, 41.8, 27.6, 12.0, -69.4, 469.0, "M5 ANE"}));
}

TEST(StudioRecords, ModesAreBuiltFromTheirLabelsOnly)
{
    ASSERT_EQ(kAllCropFramingModes.size(), 3u);
    // Each label must convert to its mode and back in list order. Labels must match exactly: the
    // refused texts below include enum-style names, other casing, a trailing space and the empty
    // string.
    const char* const kCropLabels[] = {"Single 9:16", "Split 2-Up", "Wide"};
    for (std::size_t i = 0; i < kAllCropFramingModes.size(); ++i) {
        EXPECT_EQ(label(kAllCropFramingModes[i]), kCropLabels[i]);
        EXPECT_EQ(cropFramingModeFromLabel(kCropLabels[i]), kAllCropFramingModes[i]);
    }
    ASSERT_EQ(kAllAudioAuditModes.size(), 2u);
    EXPECT_EQ(label(AudioAuditMode::original), "Original");
    EXPECT_EQ(label(AudioAuditMode::studioClean), "Studio Clean");
    EXPECT_EQ(audioAuditModeFromLabel("Studio Clean"), AudioAuditMode::studioClean);

    for (const char* text : {"single916", "wide", "Wide ", "", "split2Up"})
        EXPECT_FALSE(cropFramingModeFromLabel(text).has_value()) << text;
    for (const char* text : {"studioClean", "original", "Studio clean"})
        EXPECT_FALSE(audioAuditModeFromLabel(text).has_value()) << text;
}

} // namespace
} // namespace orvane
