/*
 * Checks the readers that turn one JSON object into a clip, a camera segment or a transcript word.
 * The tests cover which keys are required and what each optional key becomes when absent or null.
 * They also check that values which are given are kept as given, and the exact error text for each
 * missing key or wrong type. The fault cases run as one parameterised test; each names a record
 * kind, the matching reader reads its JSON, and the error must carry the domain "Plan" and a
 * message of the form "key: what was expected, found what was there".
 */
#include "RecordJson.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using nlohmann::json;

// Only title, start and end are given, and the expectations spell out the defaults: rank 1, score
// 85, empty hook and reason, 4 camera cuts and speakers 1 and 2. With start 10 and end 4 the
// derived duration is 0.0 rather than -6, so a reversed span is read without error.
TEST(RecordJson, ClipWithOnlyRequiredKeysTakesEveryDefault)
{
    const auto clip = readViralHookClip(json::parse(R"({"title": "T", "start": 10, "end": 4})"));
    ASSERT_TRUE(clip.ok()) << clip.error().message;
    EXPECT_EQ(clip->rank, 1);
    EXPECT_EQ(clip->title, "T");
    EXPECT_EQ(clip->duration, 0.0); // end before start
    EXPECT_EQ(clip->score, 85);
    EXPECT_EQ(clip->hook, "");
    EXPECT_EQ(clip->reason, "");
    EXPECT_EQ(clip->cameraCuts, 4);
    EXPECT_EQ(clip->speakers, (std::vector<std::int64_t>{1, 2}));
}

TEST(RecordJson, NullTakesTheDefaultAndGivenValuesAreKept)
{
    // Every optional key is set to null and the result equals the all-defaults clip, so null
    // counts the same as a missing key.
    const auto defaulted = readViralHookClip(json::parse(R"({"rank": null, "title": "T", "start": 11.4,
        "end": 33.2, "duration": null, "score": null, "hook": null, "reason": null, "cameraCuts": null,
        "speakers": null})"));
    ASSERT_TRUE(defaulted.ok()) << defaulted.error().message;
    EXPECT_EQ(*defaulted, ViralHookClip(1, "T", 11.4, 33.2, 85, "", "", 4, {1, 2}));
    // The derived duration is end minus start, unrounded: 33.2 - 11.4 in doubles is
    // 21.800000000000004, and the comparison is exact.
    EXPECT_EQ(defaulted->duration, 21.800000000000004);

    // Each optional key gets a value unlike its default, including zero cuts and an empty speaker
    // list, so an explicit value is never swapped for the default.
    const auto given = readViralHookClip(json::parse(R"({"rank": 7, "title": "T", "start": 1, "end": 3,
        "duration": 9.5, "score": 12, "hook": "h", "reason": "r", "cameraCuts": 0, "speakers": []})"));
    ASSERT_TRUE(given.ok()) << given.error().message;
    EXPECT_EQ(given->rank, 7);
    EXPECT_EQ(given->duration, 9.5); // not checked against end - start
    EXPECT_EQ(given->score, 12);
    EXPECT_EQ(given->cameraCuts, 0);
    EXPECT_TRUE(given->speakers.empty());
}

TEST(RecordJson, SegmentLabelDefaultsToTheCameraNumberAndGivenValuesWin)
{
    // Without camera_label the label is built from the camera number, so 2 gives "CAM 2". End 3
    // before start 5 again gives duration 0.0, and excerpt defaults to empty.
    const auto unlabeled = readCameraSwitchSegment(
        json::parse(R"({"speaker": "SPEAKER_01", "camera": 2, "start": 5, "end": 3})"));
    ASSERT_TRUE(unlabeled.ok()) << unlabeled.error().message;
    EXPECT_EQ(*unlabeled, (CameraSwitchSegment{"SPEAKER_01", 2, "CAM 2", 5.0, 3.0, 0.0, ""}));

    // A given label with a non-ASCII middle dot is kept as written, and the given duration 7 wins
    // over end minus start (1). The unknown "extra" key is ignored.
    const auto labeled = readCameraSwitchSegment(json::parse(R"({"speaker": "S", "camera": 2,
        "camera_label": "CAM 4 · WIDE", "start": 1, "end": 2, "duration": 7, "excerpt": "e", "extra": 1})"));
    ASSERT_TRUE(labeled.ok()) << labeled.error().message;
    EXPECT_EQ(*labeled, (CameraSwitchSegment{"S", 2, "CAM 4 \u00B7 WIDE", 1.0, 2.0, 7.0, "e"}));
}

TEST(RecordJson, WordNeedsAllThreeKeys)
{
    const auto word = readTranscriptWord(json::parse(R"({"text": "wait,", "start": 43, "end": 44.2})"));
    ASSERT_TRUE(word.ok()) << word.error().message;
    EXPECT_EQ(*word, (TranscriptWord{"wait,", 43.0, 44.2}));

    // When a required key is absent, the message names only that key.
    const auto missing = readTranscriptWord(json::parse(R"({"text": "wait,", "start": 43})"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message, "end: required value is missing");
}

// Every faulty record, with what the error says.
struct RecordFault {
    const char* kind; // "clip", "segment" or "word"
    // The text goes through json::parse before any reader sees it, so each case must be valid
    // JSON.
    const char* json;
    // Compared for exact equality, so wording and how the found value is shown must match
    // character for character.
    const char* message;
};

class RecordJsonFault : public ::testing::TestWithParam<RecordFault> {};

TEST_P(RecordJsonFault, IsRefusedWithWhereAndWhat)
{
    const RecordFault& fault = GetParam();
    const json object = json::parse(fault.json);
    const std::string kind = fault.kind;
    // Any kind other than "clip" or "segment" goes to the word reader. Each case is built to fail,
    // so calling error() on the result is expected to succeed.
    const StudioError error = kind == "clip"      ? readViralHookClip(object).error()
                              : kind == "segment" ? readCameraSwitchSegment(object).error()
                                                  : readTranscriptWord(object).error();
    EXPECT_EQ(error.domain, "Plan");
    EXPECT_EQ(error.message, fault.message);
}

// Each case breaks one rule: a missing or null required key, text where a number is wanted, a
// fraction where a whole number is wanted, the wrong container, or a top level that is not an
// object. Numbers and booleans found are quoted as themselves; other values appear as "text", "an
// array" or "an object".
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordJsonFault,
    ::testing::Values(
        RecordFault{"clip", R"({"start": 0, "end": 1})", "title: required value is missing"},
        RecordFault{"clip", R"({"title": null, "start": 0, "end": 1})", "title: required value is missing"},
        RecordFault{"clip", R"({"title": "T", "start": "0", "end": 1})", "start: expected a number, found text"},
        RecordFault{"clip", R"({"title": "T", "start": 0, "end": 1, "hook": 5})", "hook: expected text, found 5"},
        RecordFault{"clip", R"({"title": "T", "start": 0, "end": 1, "rank": 1.5})",
                    "rank: expected a whole number, found 1.5"},
        RecordFault{"clip", R"({"title": "T", "start": 0, "end": 1, "duration": "1"})",
                    "duration: expected a number, found text"},
        RecordFault{"clip", R"({"title": "T", "start": 0, "end": 1, "speakers": "1, 2"})",
                    "speakers: expected an array, found text"},
        RecordFault{"clip", R"({"title": "T", "start": 0, "end": 1, "cameraCuts": [4]})",
                    "cameraCuts: expected a whole number, found an array"},
        RecordFault{"clip", R"([1])", "document: expected an object, found an array"},
        RecordFault{"segment", R"({"camera": 1, "start": 0, "end": 1})", "speaker: required value is missing"},
        RecordFault{"segment", R"({"speaker": "S", "camera": 1.25, "start": 0, "end": 1})",
                    "camera: expected a whole number, found 1.25"},
        RecordFault{"segment", R"({"speaker": "S", "camera": 1, "camera_label": 1, "start": 0, "end": 1})",
                    "camera_label: expected text, found 1"},
        RecordFault{"segment", R"({"speaker": "S", "camera": 1, "start": 0, "end": 1, "excerpt": {}})",
                    "excerpt: expected text, found an object"},
        RecordFault{"word", R"({"text": null, "start": 0, "end": 1})", "text: required value is missing"},
        RecordFault{"word", R"({"text": "a", "start": false, "end": 1})", "start: expected a number, found false"}));

} // namespace
} // namespace orvane
