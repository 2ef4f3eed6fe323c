// An episode recorded as several files through the view model: imported with the stand-in tool,
// kept in its project, reopened (with a file gone missing and located again), and its voices given
// to other cameras as undoable, saved edits.
#include "AnalysisCache.h"
#include "PipelineFakes.h"
#include "PipelineTestSupport.h"
#include "ProjectFile.h"
#include "ShellCommand.h"
#include "SkipOutsideCi.h"
#include "StudioViewModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QUndoStack>

#include <algorithm>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Captured during static initialization, before any fixture replaces PATH with an empty folder.
const QByteArray kStartingPath = qgetenv("PATH");

class MultiCameraSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        root = test::pathOf(temp);
        fs::create_directories(root / "empty");
        // Real pictures, so the studio shows each camera file instead of reporting it unreadable;
        // made with the PATH the tests were started with (the fixture empties it for the studio).
        const test::ScopedEnv tools{"PATH", kStartingPath};
        // Checked under the restored PATH, since the PATH the fixture gives the studio holds no
        // commands.
        ORVANE_NEEDS_COMMANDS("ffmpeg");
        fs::create_directories(wide().parent_path());
        for (const fs::path& file : {wide(), close1(), close2()})
            ASSERT_EQ(testsupport::shell("ffmpeg -nostdin -v error -y -f lavfi -i color=c=gray:s=64x36:r=10:d=2 "
                                         "-c:v libx264 -preset ultrafast " + testsupport::quoted(file.string())), 0);
        test::writeFile(mic(), "not really media");
        // The main recording, then the two angle files, then the sound file; the tool receives
        // them in that order with --angle and --sound.
        files = {wide(), {close1(), close2()}, {mic()}};
    }

    fs::path wide() const { return root / "shows" / "wide.mp4"; }
    fs::path close1() const { return root / "shows" / "close1.mp4"; }
    fs::path close2() const { return root / "shows" / "close2.mp4"; }
    fs::path mic() const { return root / "shows" / "mic.wav"; }
    // A set's project is named after the main recording's stem, whereas wide.mp4 imported alone
    // gets wide.mp4.orvane.
    fs::path projectFile() const { return root / "shows" / "wide.orvane"; }

    // The tool's plan for the set: close1 starts 2.37 s late, close2 1.12 s early (drifting) and
    // stops at 98.9 s; Speaker A talks on close1, Speaker B on close2. With `refuseClose2` the tool
    // could not line close2 up.
    json setPlan(bool refuseClose2 = false) const
    {
        json sources = {
            {{"path", wide().string()}, {"kind", "camera"}, {"offset_s", 0}, {"drift_ppm", 0}, {"confidence", 1}, {"duration_s", 120}},
            {{"path", close1().string()}, {"kind", "camera"}, {"offset_s", 2.37}, {"drift_ppm", 0}, {"confidence", 0.8}, {"duration_s", 117}},
            {{"path", close2().string()}, {"kind", "camera"}, {"offset_s", -1.12}, {"drift_ppm", 100}, {"confidence", 0.7}, {"duration_s", 100}},
            {{"path", mic().string()}, {"kind", "sound"}, {"offset_s", 0.5}, {"drift_ppm", -20}, {"confidence", 0.9}, {"duration_s", 119}}};
        json plan = onePlan();
        if (refuseClose2) {
            // Index 2 is close2, so the kept sources are wide, close1 and mic.
            sources.erase(2);
            plan["refused_sources"] = {{{"path", close2().string()}, {"kind", "camera"}, {"reason", "its sound matches nowhere"}}};
        }
        plan["sources"] = sources;
        // Cameras are numbered from 1 in source order, so wide is 1, close1 is 2 and close2 is 3.
        // Without close2, Speaker B's turns go to camera 1.
        plan["diarization"]["segments"] = {{{"speaker", "SPEAKER_00"}, {"camera", 2}, {"start", 0.0}, {"end", 60.0}},
                                           {{"speaker", "SPEAKER_01"}, {"camera", refuseClose2 ? 1 : 3}, {"start", 60.0}, {"end", 120.0}}};
        return plan;
    }

    json onePlan() const
    {
        // A single-recording plan with no clean_wav, one speaker segment and one clip; setPlan
        // builds on it.
        return {
            {"cloud_bytes_uploaded", 0},
            {"media", {{"path", wide().string()}, {"duration_s", 120.0}, {"width", 1920}, {"height", 1080}, {"fps", 30.0}}},
            {"timings", {{"asr_rtfx", 80.0}, {"diar_median_chunk_ms", 40.0}, {"projected_2hr_asr_s", 90.0}}},
            {"audio_cleanup", {{"snr_gain_db", 9.5}, {"noise_floor_after_db", -62.0}}},
            {"diarization",
             {{"speaker_count", 2}, {"camera_switches", 1},
              {"segments", {{{"speaker", "SPEAKER_00"}, {"camera", 1}, {"start", 0.0}, {"end", 120.0}}}}}},
            {"clips", {{{"rank", 1}, {"title", "Pricing Power"}, {"start", 10.0}, {"end", 40.0}}}},
        };
    }

    void usePlan(const json& document)
    {
        const auto file = root / "fixture-plan.json";
        test::writeFile(file, document.dump());
        plan.emplace("STANDIN_PLAN", QByteArray::fromStdString(file.string()));
    }

    void importAndWait(const EpisodeFiles& set)
    {
        viewModel.importEpisode(set);
        ASSERT_TRUE(test::spinUntil([&] { return !viewModel.isProcessing(); }));
    }

    // The tool's arguments when it was started since the last look, else none.
    QStringList toolArguments()
    {
        // No file means the tool did not run since the last call.
        if (!fs::exists(argsFile)) return {};
        const QStringList args = QString::fromStdString(test::readFile(argsFile)).split('\n', Qt::SkipEmptyParts);
        // Removed after reading, so the next call only reports later runs.
        fs::remove(argsFile);
        return args;
    }

    ProjectDocument savedDocument() const { return readProjectDocument(test::readFile(projectFile())).value(); }
    QString status() const { return viewModel.statusMessage().value_or(QString()); }
    static std::vector<std::int64_t> camerasOf(const StudioProject& project)
    {
        std::vector<std::int64_t> cameras;
        for (const auto& segment : project.cameraSegments) cameras.push_back(segment.camera);
        return cameras;
    }

    QTemporaryDir temp;
    fs::path root;
    EpisodeFiles files;
    fs::path argsFile = fs::path(temp.path().toStdString()) / "args.txt";
    test::ScopedEnv toolEnv{"TESSALY_CLI", QByteArray::fromStdString(test::standInTool().string())};
    test::ScopedEnv pathEnv{"PATH", QByteArray::fromStdString((fs::path(temp.path().toStdString()) / "empty").string())};
    test::ScopedEnv argsEnv{"STANDIN_ARGS_FILE", QByteArray::fromStdString(argsFile.string())};
    test::ScopedEnv dataHome{"XDG_DATA_HOME", QByteArray::fromStdString((fs::path(temp.path().toStdString()) / "data").string())};
    fs::path cacheHome = fs::path(temp.path().toStdString()) / "cache";
    test::ScopedEnv cacheEnv{"XDG_CACHE_HOME", QByteArray::fromStdString(cacheHome.string())};
    std::optional<test::ScopedEnv> plan;
    test::PipelineServices fakes;
    StudioViewModel viewModel{fakes.services()};
};

TEST_F(MultiCameraSessionTest, ASetIsAnalysedTogetherAndReopenedOnlyAsThatSet)
{
    usePlan(setPlan(true));
    fakes.dialogs->episodeFilesAnswer = files;
    viewModel.openMultiCameraPanel();
    // Waiting for projectFile as well, since the set's project file has to be set before the
    // checks below.
    ASSERT_TRUE(test::spinUntil([&] { return !viewModel.isProcessing() && viewModel.projectFile(); }));
    EXPECT_EQ(fakes.dialogs->titles, QStringList{"Import Multi-Camera Episode"});

    const QStringList args = toolArguments();
    // 13 = analyze, the main file, three flag-and-file pairs, --out with its folder, then --top 6
    // --json.
    ASSERT_EQ(args.size(), 13);
    const auto text = [](const fs::path& path) { return QString::fromStdString(path.string()); };
    EXPECT_EQ(args.mid(0, 8), (QStringList{"analyze", text(wide()), "--angle", text(close1()), "--angle", text(close2()),
                                           "--sound", text(mic())}));
    EXPECT_EQ(args.mid(10), (QStringList{"--top", "6", "--json"}));
    const fs::path folder = args[9].toStdString();
    EXPECT_EQ(folder.parent_path(), cacheHome / "Orvane" / "analysis");
    // The set gets a different cache folder than the main recording would get alone.
    EXPECT_NE(folder, AnalysisCache(cacheHome / "Orvane" / "analysis").folderFor(wide()));

    // The refused file is named with the tool's reason; the episode opens with the rest.
    EXPECT_EQ(status(), "Analyzed locally: 80.0\u00D7 RTFx \u00B7 0 B uploaded \u00B7 left out close2.mp4 (its sound "
                        "matches nowhere)");
    // Three sources remain once close2 is refused.
    EXPECT_EQ(viewModel.project().sources.size(), 3u);
    EXPECT_EQ(viewModel.projectFile(), projectFile());
    EXPECT_EQ(savedDocument().plan.refusedSources.size(), 1u);
    viewModel.copyCLICommand();
    const auto quoted = [](const fs::path& path) { return "\"" + path.string() + "\""; };
    // The copied command double-quotes each path and asks for --top 10, while the run itself used
    // --top 6.
    EXPECT_EQ(fakes.clipboard->text.toStdString(), "tessaly analyze " + quoted(wide()) + " --angle " + quoted(close1()) +
                                                       " --angle " + quoted(close2()) + " --sound " + quoted(mic()) +
                                                       " --top 10 --json");

    // The same set again reopens its project; the recording alone is another episode.
    viewModel.setProject(StudioProject::livingSample());
    importAndWait(files);
    EXPECT_TRUE(toolArguments().isEmpty());
    EXPECT_TRUE(status().startsWith("Reopened wide.orvane \u2014 cached analysis")) << status().toStdString();
    EXPECT_EQ(viewModel.project().sources.size(), 3u);

    usePlan(onePlan());
    // The main recording alone, with no angles or sound files, counts as a separate episode and
    // runs the tool again.
    importAndWait({wide(), {}, {}});
    // Seven arguments, the same shape as a single-file import.
    EXPECT_EQ(toolArguments().size(), 7);
    EXPECT_TRUE(viewModel.project().sources.empty());
    EXPECT_EQ(viewModel.projectFile(), root / "shows" / "wide.mp4.orvane");
    // The set's wide.orvane still lists its three sources after the single import.
    EXPECT_EQ(savedDocument().plan.sources.size(), 3u) << "the set's project is left as it was";

    // A set the tool cannot take is refused before it starts.
    importAndWait({wide(), {}, {mic()}});
    EXPECT_TRUE(toolArguments().isEmpty());
    EXPECT_EQ(status(), "Not imported: a multi-camera episode takes 2 to 6 camera files, not 1");
}

TEST_F(MultiCameraSessionTest, VoiceCamerasAreUndoableSavedAndReopenedWithoutAnalysis)
{
    usePlan(setPlan());
    importAndWait(files);
    ASSERT_FALSE(toolArguments().isEmpty());
    ASSERT_EQ(viewModel.projectFile(), projectFile());
    const StudioProject analysed = viewModel.project();
    // Speaker A waits on camera 1 until close1 starts; Speaker B's close2 stops before the end.
    EXPECT_EQ(camerasOf(analysed), (std::vector<std::int64_t>{1, 2, 3, 1}));
    EXPECT_EQ(viewModel.voiceCameraChoices(), (std::vector<VoiceCamera>{{"SPEAKER_00", 2}, {"SPEAKER_01", 3}}));

    QUndoStack& undo = viewModel.undoStack();
    viewModel.chooseVoiceCamera("SPEAKER_00", 3);
    ASSERT_EQ(undo.count(), 1);
    EXPECT_EQ(undo.text(0), QStringLiteral("Assign Voice to Camera"));
    const StudioProject chosen = viewModel.project();
    // Both speakers now use camera 3 from 0 s, since close2 starts early, and camera 1 covers the
    // part after 98.9 s.
    EXPECT_EQ(camerasOf(chosen), (std::vector<std::int64_t>{3, 3, 1}));
    EXPECT_EQ(viewModel.voiceCameraChoices(), (std::vector<VoiceCamera>{{"SPEAKER_00", 3}, {"SPEAKER_01", 3}}));
    // Only the changed choice is saved; SPEAKER_01 keeps the analysed camera and is not listed.
    EXPECT_EQ(savedDocument().edits.voiceCameras, (std::vector<VoiceCamera>{{"SPEAKER_00", 3}}));

    undo.undo();
    EXPECT_EQ(viewModel.project(), analysed);
    EXPECT_TRUE(savedDocument().edits.voiceCameras.empty());
    undo.redo();
    EXPECT_EQ(viewModel.project(), chosen);
    // Camera 4 does not exist, so no undo entry is added and the project is unchanged.
    viewModel.chooseVoiceCamera("SPEAKER_00", 4); // no such camera file
    EXPECT_EQ(undo.count(), 1);

    // Another studio opens the project as it was left, offsets and all, and analyses nothing.
    test::PipelineServices otherFakes;
    // A separate view model with its own fakes, so nothing is shared with the first studio beyond
    // the files on disk.
    StudioViewModel reopened{otherFakes.services()};
    ASSERT_TRUE(reopened.openProject(projectFile()));
    EXPECT_TRUE(toolArguments().isEmpty());
    EXPECT_EQ(reopened.project(), chosen);
    // sources[2] is close2, whose offset and drift come from the plan.
    EXPECT_DOUBLE_EQ(reopened.project().sources[2].clock.offsetSeconds, -1.12);
    EXPECT_DOUBLE_EQ(reopened.project().sources[2].clock.driftPpm, 100);
    EXPECT_DOUBLE_EQ(reopened.project().sources[1].confidence, 0.8);
}

TEST_F(MultiCameraSessionTest, AMissingCameraFileIsNamedAndLocatedAgain)
{
    usePlan(setPlan());
    importAndWait(files);
    viewModel.chooseVoiceCamera("SPEAKER_00", 3);
    const StudioProject chosen = viewModel.project();
    const fs::path movedTo = root / "archive" / "close2-final.mp4";
    fs::create_directories(movedTo.parent_path());
    // close2 is moved away, so the saved path no longer exists.
    fs::rename(close2(), movedTo);

    // The project opens with what remains: close2's turns show on camera 1.
    viewModel.setProject(StudioProject::livingSample());
    ASSERT_TRUE(viewModel.openProject(projectFile()));
    EXPECT_EQ(status(), "Opened wide.orvane \u00B7 CAM 3 file close2.mp4 is missing (Locate\u2026 to find it)");
    EXPECT_EQ(viewModel.missingSourceFiles(), std::vector<std::string>{close2().string()});
    EXPECT_FALSE(viewModel.projectMissingRecording());
    // With close2 missing, both speakers' turns, 0–60 s and 60–120 s, fall back to camera 1.
    EXPECT_EQ(camerasOf(viewModel.project()), (std::vector<std::int64_t>{1, 1}));
    // The saved sources, including close2's old path, are kept as they were.
    EXPECT_EQ(viewModel.project().sources, chosen.sources);

    // Locating it keeps its new place in the project and gives the camera its turns back.
    fakes.dialogs->answer = movedTo;
    viewModel.locateMissingFile();
    EXPECT_EQ(fakes.dialogs->titles.back(), QStringLiteral("Locate CAM 3 file close2.mp4"));
    EXPECT_TRUE(viewModel.missingSourceFiles().empty());
    EXPECT_TRUE(status().startsWith("Found CAM 3 file close2.mp4 at ")) << status().toStdString();
    EXPECT_EQ(camerasOf(viewModel.project()), camerasOf(chosen));
    // The new path replaces the old one in the open project and in the saved file alike.
    EXPECT_EQ(viewModel.project().sources[2].path, movedTo.string());
    EXPECT_EQ(savedDocument().plan.sources[2].path, movedTo.string());
    EXPECT_EQ(savedDocument().edits.voiceCameras, (std::vector<VoiceCamera>{{"SPEAKER_00", 3}}));

    StudioViewModel reopened{test::PipelineServices().services()};
    ASSERT_TRUE(reopened.openProject(projectFile()));
    // With every file present, the status is the plain "Opened" line with no note about missing
    // files.
    EXPECT_EQ(reopened.statusMessage(), QStringLiteral("Opened wide.orvane"));
    EXPECT_EQ(camerasOf(reopened.project()), camerasOf(chosen));
}

} // namespace
} // namespace orvane
