/*
 * Checks how an analysis plan, read from the fixture document by the real reader, becomes a studio
 * project once it is mapped together with a video path and the metrics of an earlier project. Each
 * test changes one key of the fixture, reads it with the helper below and compares the project
 * fields that depend on that key. Covered here: the title taken from the path, the clean audio
 * path, the encoder figure carried over from the earlier metrics, absent clips or words, and
 * segments and clips kept in their delivered order.
 */
#include "PlanFixture.h"
#include "PlanMapping.h"
#include "PlanReader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Earlier metrics handed to every mapping: apart from the 468.0 encoder figure, the tests expect
// none of these values in the result, so each one differs from what the fixture yields.
const LocalBenchmarkMetrics kPrevious{9, 1.0, 2.0, 3.0, 4.0, 5.0, 468.0, "Apple Silicon"};

// Reads a JSON value through the real plan reader; a failed read is recorded without stopping the
// test, and an empty plan is returned so that the test's own expectations report what went wrong.
CLIAnalyzePlan read(const json& document)
{
    auto plan = readAnalysisPlan(document.dump());
    EXPECT_TRUE(plan.ok()) << plan.error().message;
    return plan.ok() ? plan.value() : CLIAnalyzePlan{};
}

TEST(PlanMapping, MapsEveryFieldOfTheDocument)
{
    const CLIAnalyzePlan plan = read(test::fullPlanJson());
    // The video path, not the plan's media path, decides the title and the source URL.
    const StudioProject project = mapPlanToProject(plan, "/shows/interview.final.mov", kPrevious);

    // Only the last extension is cut, so "interview.final.mov" keeps its inner dot.
    EXPECT_EQ(project.title, "interview.final");
    EXPECT_EQ(project.sourceURL, fs::path("/shows/interview.final.mov"));
    // The fixture's clean audio path is absolute, so it comes through unchanged.
    EXPECT_EQ(project.cleanAudioURL, fs::path("/tmp/out/clean.wav"));
    EXPECT_EQ(project.durationSeconds, 5400.5);
    // The label joins width and height with the separator bytes written here, with no spaces.
    EXPECT_EQ(project.resolutionLabel, "3840\xC3\x97" "2160");
    EXPECT_EQ(project.fps, 29.97);
    EXPECT_EQ(project.hooks, plan.clips);
    EXPECT_EQ(project.cameraSegments, plan.diarization.segments);
    // The fixture has a transcript with words, so dereferencing both optionals is safe here.
    EXPECT_EQ(project.words, *plan.transcript->words);
    EXPECT_EQ(project.voiceSeparation, (VoiceSeparation{2, 0.75, 0.12, 14.5, 1}));
    EXPECT_EQ(project.sources, plan.sources);
    ASSERT_EQ(project.sources.size(), 3u);
    EXPECT_EQ(project.refusedSources, plan.refusedSources);
    // Every figure but the encoder one comes from the plan: cloud bytes 0, the three timings and
    // the two audio cleanup figures, placed in the order the metrics type declares; the chip label
    // is always the fixed one, not the earlier "Apple Silicon".
    EXPECT_EQ(project.metrics, (LocalBenchmarkMetrics{0, 150.25, 47.9, 31.5, 11.5, -70.25, 468.0, "M5 ANE"}));

    // Moving the document gives the same project.
    EXPECT_EQ(mapPlanToProject(CLIAnalyzePlan(plan), "/shows/interview.final.mov", kPrevious), project);
}

TEST(PlanMapping, CarriesOverTheEncoderFigureAndNamesTheChip)
{
    json document = test::fullPlanJson();
    // A label in the document is ignored: the expected chip label below stays the fixed one.
    document["silicon_label"] = "Other";
    // Earlier metrics that are all zero apart from the encoder figure and a label, to show that
    // only the figure survives.
    const LocalBenchmarkMetrics previous{0, 0, 0, 0, 0, 0, 123.5, "Something"};
    const StudioProject project = mapPlanToProject(read(document), "a.mp4", previous);
    EXPECT_EQ(project.metrics.videoToolboxFps, 123.5);
    EXPECT_EQ(project.metrics.siliconLabel, "M5 ANE");
}

TEST(PlanMapping, TitleIsTheFileNameWithoutItsLastExtension)
{
    const CLIAnalyzePlan plan = read(test::fullPlanJson());
    // Each case pairs a video path with the expected title.
    const struct {
        const char* video;
        const char* title;
    } kCases[] = {{"/v/episode48.mov", "episode48"}, {"ep 1.final.mp4", "ep 1.final"}, {"/v/raw", "raw"},
                  {"/v/.hidden", ".hidden"}, {"/v/Épisode.mkv", "Épisode"}};
    // The cases cover no extension ("raw"), a leading-dot name kept whole (as std::filesystem's
    // stem treats it), a relative path with spaces, and a non-ASCII name.
    for (const auto& c : kCases) EXPECT_EQ(mapPlanToProject(plan, c.video, kPrevious).title, c.title) << c.video;
}

TEST(PlanMapping, DocumentWithoutClipsHasNoHighlights)
{
    json document = test::fullPlanJson();
    // An empty array, not a missing key: "clips" is required by the reader.
    document["clips"] = json::array();
    const StudioProject project = mapPlanToProject(read(document), "ep.mov", kPrevious);
    EXPECT_TRUE(project.hooks.empty()) << "never another episode's highlights";
    // The built-in sample still carries four highlights, yet none of them leak into a mapped
    // project.
    EXPECT_EQ(StudioProject::livingSample().hooks.size(), 4u) << "the sample keeps its own";
    EXPECT_EQ(project.cameraSegments.size(), 2u);
    EXPECT_EQ(project.words.size(), 3u);
    EXPECT_EQ(project.durationSeconds, 5400.5);
}

TEST(PlanMapping, AbsentTranscriptOrWordsGiveNoWords)
{
    // A null entry stands for removing the key entirely; the other two are an empty transcript and
    // one whose words are null, and all three must give no words.
    for (const json& transcript : {json(nullptr), json::object(), json{{"words", nullptr}}}) {
        json document = test::fullPlanJson();
        if (transcript.is_null())
            document.erase("transcript");
        else
            document["transcript"] = transcript;
        EXPECT_TRUE(mapPlanToProject(read(document), "ep.mov", kPrevious).words.empty()) << transcript.dump();
    }
}

TEST(PlanMapping, CleanAudioPathIsKeptAsGivenOrTakenAgainstTheWorkingDirectory)
{
    json document = test::fullPlanJson();
    document["audio_cleanup"].erase("clean_wav");
    // With no clean_wav the project has no clean audio path at all.
    EXPECT_FALSE(mapPlanToProject(read(document), "ep.mov", kPrevious).cleanAudioURL.has_value());

    // No file check is made: a path in a folder that does not exist is still kept.
    document["audio_cleanup"]["clean_wav"] = "/no/such/dir/clean.wav";
    EXPECT_EQ(mapPlanToProject(read(document), "ep.mov", kPrevious).cleanAudioURL,
              fs::path("/no/such/dir/clean.wav"));

    // A relative path is resolved against the current working directory when the plan is mapped.
    document["audio_cleanup"]["clean_wav"] = "out/clean.wav";
    EXPECT_EQ(mapPlanToProject(read(document), "ep.mov", kPrevious).cleanAudioURL,
              fs::current_path() / "out/clean.wav");

    // An earlier tool's track started at the recording's first sound, an offset the plan does not
    // give: the recording's own sound plays and exports instead, in step with the picture.
    document["audio_cleanup"].erase("clean_wav_start_s");
    // With clean_wav still present but its start offset removed, the path is dropped.
    EXPECT_FALSE(mapPlanToProject(read(document), "ep.mov", kPrevious).cleanAudioURL.has_value());
}

TEST(PlanMapping, TakesSegmentsAndClipsAsDeliveredAndLabelsTheResolution)
{
    // The plan's own width and height set the label; the video path plays no part in it.
    json document = test::fullPlanJson();
    document["media"]["width"] = 1920;
    document["media"]["height"] = 1080;
    // Out of order, overlapping, unknown camera, duplicate ranks: nothing is sorted or checked.
    document["diarization"]["segments"] = json::parse(R"([
        {"speaker": "B", "camera": 9, "start": 50, "end": 60},
        {"speaker": "A", "camera": 1, "start": 0, "end": 55}])");
    // Two clips with the same rank, in reverse time order.
    document["clips"] = json::parse(R"([
        {"rank": 3, "title": "c", "start": 5, "end": 6}, {"rank": 3, "title": "d", "start": 1, "end": 2}])");
    const StudioProject project = mapPlanToProject(read(document), "ep.mov", kPrevious);
    EXPECT_EQ(project.resolutionLabel, "1920\xC3\x97" "1080");
    ASSERT_EQ(project.cameraSegments.size(), 2u);
    // A segment's id joins its camera, start and end, each time with one decimal place.
    EXPECT_EQ(project.cameraSegments[0].id(), "9-50.0-60.0");
    // A segment without a label is named from its camera number alone, even for a camera the
    // episode lacks.
    EXPECT_EQ(project.cameraSegments[0].cameraLabel, "CAM 9");
    ASSERT_EQ(project.hooks.size(), 2u);
    // The clips stay in the order delivered; neither rank nor start time reorders them.
    EXPECT_EQ(project.hooks[0].title, "c");
    EXPECT_EQ(project.hooks[1].title, "d");
}

} // namespace
} // namespace orvane
