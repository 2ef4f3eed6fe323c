/*
 * Checks the reader that turns the analysis tool's JSON text into a plan: a full document field by
 * field, the smallest accepted document, null taken as absence for optional keys, the forms of
 * whole numbers it accepts, and the exact error for each kind of fault. The fault tests start from
 * the fixture and change one key at a time through a JSON pointer; each expects an error in the
 * "Plan" domain, a code for missing or wrong values, and a message naming the dotted path with
 * indices in brackets. Bytes that fail to parse at all get a separate code and a message limited
 * to printable ASCII.
 */
#include "PlanFixture.h"
#include "PlanReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace orvane {
namespace {

using nlohmann::json;

// Serialises the document and reads it back, so that every test goes through the same text path as
// a real file.
Result<CLIAnalyzePlan> readJson(const json& document)
{
    return readAnalysisPlan(document.dump());
}

// Applies one change to a document: a new value at a JSON pointer, or removal of that key.
json changed(json document, const std::string& pointer, const std::optional<json>& value)
{
    // The pointer is written in JSON pointer form, such as "/clips/1/start", with array indices as
    // numbers.
    const json::json_pointer at(pointer);
    // A value is written at the pointer, creating the key if needed; an absent value erases the
    // last step of the pointer from its parent object or array.
    if (value)
        document[at] = *value;
    else
        document[at.parent_pointer()].erase(at.back());
    return document;
}

// The expected plan also shows each default the reader fills in for keys that the fixture leaves
// out.
TEST(PlanReader, ReadsEveryFieldOfAFullDocument)
{
    const auto plan = readJson(test::fullPlanJson());
    ASSERT_TRUE(plan.ok()) << plan.error().message;

    CLIAnalyzePlan expected;
    expected.cloudBytesUploaded = 0;
    expected.media = {"/in/ep.mov", 5400.5, 3840, 2160, 29.97};
    expected.timings = {150.25, 31.5, 47.9};
    expected.audioCleanup = {"/tmp/out/clean.wav", 11.5, -70.25, 0.0};
    expected.diarization.speakerCount = 2;
    expected.diarization.cameraSwitches = 1;
    expected.diarization.segments = {
        {"SPEAKER_00", 1, "CAM 1 \u00B7 Host", 0.0, 10.5, 10.5, "Hello there."},
        {"SPEAKER_01", 3, "CAM 3", 10.5, 20.0, 9.5, ""},
    };
    expected.diarization.separation = VoiceSeparation{2, 0.75, 0.12, 14.5, 1};
    // The hook text keeps its typographic quotes and ellipsis as written in the fixture.
    ViralHookClip best(1, "Best", 1.5, 31.5, 97, "\u201CHi\u2026\u201D", "Because.", 2, {2, 1});
    // The second clip's absent keys come back as rank 1, score 85, four camera cuts and speakers 1
    // and 2; its unknown key is skipped without an error.
    ViralHookClip second(1, "Second", 40.0, 70.0, 85, "", "", 4, {1, 2});
    expected.clips = {best, second};
    expected.transcript = CLIAnalyzePlan::Transcript{
        std::vector<TranscriptWord>{{"Hello", 0.0, 0.5}, {"there.", 0.5, 1.25}, {"Yes", 10.5, 11.0}}};
    // A voice with a null track gets no track and a score of 0.0, and the face plan's last field
    // is the media width divided by its height, 3840 / 2160.
    expected.faces = FacePlan{3, {{7, {{0.5, 0.21, 0.4, 0.15}, {1.0, 0.22, 0.41, 0.16}}}},
                              {{"SPEAKER_00", 7, 0.62}, {"SPEAKER_01", std::nullopt, 0.0}}, 3840.0 / 2160.0};
    expected.sources = {{"/in/ep.mov", SourceKind::camera, {0.0, 0.0}, 1.0, 5400.5},
                        {"/in/close 1.mov", SourceKind::camera, {-1.1204, 0.0}, 0.81, 3000.25},
                        {"/in/mic.wav", SourceKind::sound, {2.37, -101.5}, 0.9, 5410.0}};
    // Refused sources keep their path, kind and reason but have no timing.
    expected.refusedSources = {{"/in/other.mov", SourceKind::camera, "its sound matches nowhere"}};
    EXPECT_EQ(*plan, expected);
}

TEST(PlanReader, ReadsTheSmallestDocument)
{
    // Only the required keys, with an empty media path and empty segment and clip arrays, all of
    // which are accepted.
    const auto plan = readAnalysisPlan(R"({
      "cloud_bytes_uploaded": 12,
      "media": {"path": "", "duration_s": 1, "width": 2, "height": 3, "fps": 25},
      "timings": {"asr_rtfx": 1, "diar_median_chunk_ms": 2, "projected_2hr_asr_s": 3},
      "audio_cleanup": {"snr_gain_db": 4, "noise_floor_after_db": -5},
      "diarization": {"speaker_count": 0, "camera_switches": 0, "segments": []},
      "clips": []
    })");
    ASSERT_TRUE(plan.ok()) << plan.error().message;
    EXPECT_EQ(plan->cloudBytesUploaded, 12);
    EXPECT_FALSE(plan->audioCleanup.cleanWav.has_value());
    EXPECT_FALSE(plan->transcript.has_value());
    EXPECT_FALSE(plan->faces.has_value()) << "plans made before faces were found frame by seat";
    EXPECT_FALSE(plan->diarization.separation.has_value()) << "per microphone, or before it was measured";
    EXPECT_TRUE(plan->sources.empty()) << "a one-file episode";
    EXPECT_TRUE(plan->clips.empty());
    EXPECT_TRUE(plan->diarization.segments.empty());
}

TEST(PlanReader, NullCountsAsAbsentForOptionalKeys)
{
    // A null clean_wav reads as no path, the same as a missing key.
    const auto noWav = readJson(changed(test::fullPlanJson(), "/audio_cleanup/clean_wav", json(nullptr)));
    ASSERT_TRUE(noWav.ok()) << noWav.error().message;
    EXPECT_FALSE(noWav->audioCleanup.cleanWav.has_value());

    const auto noTranscript = readJson(changed(test::fullPlanJson(), "/transcript", json(nullptr)));
    ASSERT_TRUE(noTranscript.ok()) << noTranscript.error().message;
    EXPECT_FALSE(noTranscript->transcript.has_value());

    // A null words list leaves the transcript present but without words, which is not the same as
    // having no transcript.
    const auto noWords = readJson(changed(test::fullPlanJson(), "/transcript/words", json(nullptr)));
    ASSERT_TRUE(noWords.ok()) << noWords.error().message;
    ASSERT_TRUE(noWords->transcript.has_value());
    EXPECT_FALSE(noWords->transcript->words.has_value());
}

// An integer is any JSON number holding a whole value that fits a signed 64-bit integer.
struct IntegerCase {
    // The number exactly as written in the document text.
    const char* literal;
    // The value the reader must produce from that literal.
    std::int64_t expected;
};

class PlanReaderInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(PlanReaderInteger, AcceptsWholeNumbersInRange)
{
    // The literal is spliced into the dumped text rather than set through the json library, so
    // that forms such as "5.0" or "5e2" reach the reader as written; the key string depends on
    // dump() emitting no spaces after colons.
    std::string text = test::fullPlanJson().dump();
    const std::string key = "\"cloud_bytes_uploaded\":0";
    text.replace(text.find(key), key.size(), "\"cloud_bytes_uploaded\":" + std::string(GetParam().literal));
    const auto plan = readAnalysisPlan(text);
    ASSERT_TRUE(plan.ok()) << plan.error().message;
    EXPECT_EQ(plan->cloudBytesUploaded, GetParam().expected);
}

// Whole values in other notations are accepted: a decimal point, negative zero, an exponent. The
// limits of a signed 64-bit integer are accepted too, including the minimum in exponent form, and
// 4611686018427387904.0 is exactly representable as a double.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanReaderInteger,
    ::testing::Values(IntegerCase{"5", 5}, IntegerCase{"5.0", 5}, IntegerCase{"-0.0", 0},
                      IntegerCase{"5e2", 500}, IntegerCase{"-7", -7},
                      IntegerCase{"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
                      IntegerCase{"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
                      IntegerCase{"-9.223372036854775808e18", std::numeric_limits<std::int64_t>::min()},
                      IntegerCase{"4611686018427387904.0", 4611686018427387904}));

struct FaultCase {
    // JSON pointer to the key being changed in the fixture.
    const char* pointer;
    std::optional<json> value; // nullopt: the key is removed
    // The full error message, compared exactly.
    const char* message;
    // Either the code for a missing required value or the code for a value of the wrong kind.
    std::int64_t code;
};

class PlanReaderFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PlanReaderFault, NamesWhereAndWhat)
{
    const FaultCase& fault = GetParam();
    const auto plan = readJson(changed(test::fullPlanJson(), fault.pointer, fault.value));
    ASSERT_FALSE(plan.ok());
    EXPECT_EQ(plan.error().domain, "Plan");
    EXPECT_EQ(plan.error().code, fault.code);
    EXPECT_EQ(plan.error().message, fault.message);
}

// Short names that keep the case table below readable.
constexpr auto kMissing = kPlanErrorMissingValue;
constexpr auto kWrong = kPlanErrorWrongValue;

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanReaderFault,
    ::testing::Values(
        FaultCase{"/cloud_bytes_uploaded", std::nullopt, "cloud_bytes_uploaded: required value is missing", kMissing},
        FaultCase{"/media", json(nullptr), "media: required value is missing", kMissing},
        FaultCase{"/media", json::array(), "media: expected an object, found an array", kWrong},
        FaultCase{"/media/path", std::nullopt, "media.path: required value is missing", kMissing},
        FaultCase{"/media/width", json(1920.5), "media.width: expected a whole number, found 1920.5", kWrong},
        FaultCase{"/media/width", json(1e30),
                  "media.width: expected a whole number that fits in 64 bits, found 1e+30", kWrong},
        FaultCase{"/media/width", json(9223372036854775808ULL),
                  "media.width: expected a whole number that fits in 64 bits, found 9223372036854775808", kWrong},
        FaultCase{"/media/width", json(9223372036854775808.0),
                  "media.width: expected a whole number that fits in 64 bits, found 9.223372036854776e+18", kWrong},
        FaultCase{"/media/height", json("1080"), "media.height: expected a whole number, found text", kWrong},
        FaultCase{"/timings/asr_rtfx", json(true), "timings.asr_rtfx: expected a number, found true", kWrong},
        FaultCase{"/timings/projected_2hr_asr_s", std::nullopt,
                  "timings.projected_2hr_asr_s: required value is missing", kMissing},
        FaultCase{"/audio_cleanup/clean_wav", json(3), "audio_cleanup.clean_wav: expected text, found 3", kWrong},
        FaultCase{"/audio_cleanup/snr_gain_db", json(nullptr), "audio_cleanup.snr_gain_db: required value is missing",
                  kMissing},
        FaultCase{"/diarization/speaker_count", std::nullopt, "diarization.speaker_count: required value is missing",
                  kMissing},
        FaultCase{"/diarization/segments", json::object(),
                  "diarization.segments: expected an array, found an object", kWrong},
        FaultCase{"/diarization/segments/1/camera", json("3"),
                  "diarization.segments[1].camera: expected a whole number, found text", kWrong},
        FaultCase{"/diarization/separation/join_margin", std::nullopt,
                  "diarization.separation.join_margin: required value is missing", kMissing},
        FaultCase{"/clips", std::nullopt, "clips: required value is missing", kMissing},
        FaultCase{"/clips/1", json(5), "clips[1]: expected an object, found 5", kWrong},
        FaultCase{"/clips/1/start", json("x"), "clips[1].start: expected a number, found text", kWrong},
        FaultCase{"/clips/0/speakers/1", json(2.5), "clips[0].speakers[1]: expected a whole number, found 2.5", kWrong},
        FaultCase{"/clips/0/speakers/1", json(nullptr), "clips[0].speakers[1]: expected a whole number, found null",
                  kWrong},
        FaultCase{"/transcript", json::array(), "transcript: expected an object, found an array", kWrong},
        FaultCase{"/transcript/words", json::object(), "transcript.words: expected an array, found an object",
                  kWrong},
        FaultCase{"/transcript/words/2/text", json(7), "transcript.words[2].text: expected text, found 7", kWrong},
        FaultCase{"/transcript/words/0/end", std::nullopt, "transcript.words[0].end: required value is missing",
                  kMissing},
        FaultCase{"/faces/tracks/0/positions/1", json::array({1, 2, 3}),
                  "faces.tracks[0].positions[1]: expected an array of four numbers [t, x, y, size], found an array",
                  kWrong},
        FaultCase{"/faces/tracks/0/positions/0/2", json("top"),
                  "faces.tracks[0].positions[0][2]: expected a number, found text", kWrong},
        FaultCase{"/faces/tracks/0/id", std::nullopt, "faces.tracks[0].id: required value is missing", kMissing},
        FaultCase{"/faces/voices/1/track", json(1.5), "faces.voices[1].track: expected a whole number, found 1.5",
                  kWrong},
        FaultCase{"/sources/2/kind", json("drone"), "sources[2].kind: expected \"camera\" or \"sound\", found text",
                  kWrong},
        FaultCase{"/sources/1/offset_s", std::nullopt, "sources[1].offset_s: required value is missing", kMissing},
        FaultCase{"/sources/2/drift_ppm", json(1e7), "sources[2].drift_ppm: expected a drift within 1000 ppm, found 10000000.0",
                  kWrong},
        FaultCase{"/refused_sources/0/reason", json(nullptr), "refused_sources[0].reason: required value is missing",
                  kMissing}));

TEST(PlanReader, StopsAtTheFirstFaultInReadingOrder)
{
    // Three faults, planted in a different order from the one the reader meets them in.
    json document = changed(test::fullPlanJson(), "/clips/1/end", json("late"));
    document = changed(document, "/transcript/words/0/text", json(1));
    document = changed(document, "/clips/0/title", json(false));
    const auto plan = readJson(document);
    ASSERT_FALSE(plan.ok());
    // Only the first fault met is reported: the reader reaches clips before the transcript, and
    // clip 0 before clip 1.
    EXPECT_EQ(plan.error().message, "clips[0].title: expected text, found false");
}

TEST(PlanReader, RefusesBytesThatAreNotAJsonObject)
{
    // Empty input, an unclosed object, trailing text, a number too large for a double, bad bytes
    // inside a string, a bare NaN and a control character inside a key: each fails before any
    // field is read.
    const char* const kNotJson[] = {
        "", "{", "{} trailing", "{\"cloud_bytes_uploaded\": 1e400}", "{\"media\": \"\xC3\x28\"}", "NaN", "{\"a\x01\": 1}"};
    for (const char* bytes : kNotJson) {
        const auto plan = readAnalysisPlan(bytes);
        ASSERT_FALSE(plan.ok()) << bytes;
        EXPECT_EQ(plan.error().code, kPlanErrorNotJson) << bytes;
        const std::string& message = plan.error().message;
        // Each message starts with the same prefix, whatever the parser found.
        EXPECT_EQ(message.rfind("not valid JSON: ", 0), 0u) << message;
        // The raw bytes of a broken input are not echoed into a text meant for display.
        EXPECT_TRUE(std::all_of(message.begin(), message.end(), [](char c) { return c >= ' ' && c <= '~'; }))
            << message;
    }
    // Valid JSON that is not an object is a wrong value at the root, reported under the path
    // "document" instead of as unparseable text.
    const auto array = readAnalysisPlan("[]");
    ASSERT_FALSE(array.ok());
    EXPECT_EQ(array.error().message, "document: expected an object, found an array");
}

} // namespace
} // namespace orvane
