/*
 * Drives StudioViewModel::importAndAnalyze from start to finish against an external tool chosen
 * through TESSALY_CLI. It checks what each import leaves behind: the project, the status line, the
 * players, the tool's arguments and the analysis cache folders. A test writes a JSON plan with
 * usePlan, which names it to the tool through STANDIN_PLAN, may set STANDIN_EXIT, and then calls
 * importAndWait. That call spins the event loop until isProcessing turns false. The fixture's
 * signal handlers record every status with the busy flag at that moment, each new analysis stage,
 * and the status left when processing stopped, so tests can check the whole sequence.
 */
#include "PipelineFakes.h"
#include "PipelineTestSupport.h"
#include "StudioViewModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QRegularExpression>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A readable document with two clips (the first ranked 7, starting at 95.5) and a cleaned track.
json basicPlan(const fs::path& cleanWav)
{
    // media.path names another folder than the imported file, yet the tests expect sourceURL to be
    // the imported video. cloud_bytes_uploaded is 512, which reaches metrics.cloudBytesUploaded,
    // while the status line still reports 0 B uploaded.
    return {
        {"cloud_bytes_uploaded", 512},
        {"media", {{"path", "/elsewhere/episode48.mov"}, {"duration_s", 120.5}, {"width", 1920}, {"height", 1080}, {"fps", 29.97}}},
        {"timings", {{"asr_rtfx", 172.14}, {"diar_median_chunk_ms", 41.5}, {"projected_2hr_asr_s", 41.8}}},
        {"audio_cleanup",
         {{"clean_wav", cleanWav.string()}, {"clean_wav_start_s", 0}, {"snr_gain_db", 9.5}, {"noise_floor_after_db", -62.0}}},
        {"diarization",
         {{"speaker_count", 2},
          {"camera_switches", 1},
          {"segments",
           {{{"speaker", "SPEAKER_00"}, {"camera", 1}, {"start", 0.0}, {"end", 60.0}},
            {{"speaker", "SPEAKER_01"}, {"camera", 2}, {"start", 60.0}, {"end", 120.5}}}}}},
        {"clips",
         {{{"rank", 7}, {"title", "Pricing Power"}, {"start", 95.5}, {"end", 118.0}},
          {{"rank", 2}, {"title", "Second Best"}, {"start", 10.0}, {"end", 40.0}}}},
        {"transcript", {{"words", {{{"text", "hello"}, {"start", 0.1}, {"end", 0.4}}}}}},
    };
}

// One view model with fakes, the stand-in tool as TESSALY_CLI and an empty PATH, and a log of
// what the status line and the busy flag did.
class ImportPipelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp stops the test, so no test runs with a temporary folder that failed
        // to be created.
        ASSERT_TRUE(temp.isValid());
        root = test::pathOf(temp);
        // PATH is set to this folder, which holds nothing, so the studio can only find a tool
        // through TESSALY_CLI.
        fs::create_directories(root / "empty");
        // TMPDIR points here, and fs::is_empty in a later test needs the folder to exist, because
        // it throws on a missing path.
        fs::create_directories(tempFolder);
        video = root / "shows" / "episode48.mov";
        // The contents are not media; the tests only need a file to exist at this path.
        test::writeFile(video, "not really a movie");
        cleanWav = root / "clean.wav";
        // Written so the plan's clean_wav names an existing file, which the project should then
        // take as cleanAudioURL.
        test::writeFile(cleanWav, "RIFF");

        QObject::connect(&viewModel, &StudioViewModel::statusMessageChanged, [this] {
            // statuses and processingAtStatus grow together, so index i of one pairs with index i
            // of the other.
            statuses.push_back(viewModel.statusMessage().value_or("<none>"));
            processingAtStatus.push_back(viewModel.isProcessing());
        });
        QObject::connect(&viewModel, &StudioViewModel::analysisProgressChanged, [this] {
            // stages starts as {""}, so back() always has an element. Repeated progress within one
            // stage adds a single entry, and the return to "" at the end shows up as a last entry.
            if (stages.back() != viewModel.analysisStage()) stages.push_back(viewModel.analysisStage());
        });
        QObject::connect(&viewModel, &StudioViewModel::isProcessingChanged, [this] {
            // Records the status present at the moment the busy flag drops, which the tests
            // compare with the last recorded status.
            if (!viewModel.isProcessing()) statusWhenDone = viewModel.statusMessage().value_or("<none>");
        });
    }

    // The bytes are written as given, so a test can pass text that is not valid JSON.
    void usePlan(const std::string& bytes)
    {
        const auto file = root / "fixture-plan.json";
        test::writeFile(file, bytes);
        // emplace destroys any earlier ScopedEnv in plan before the new one sets STANDIN_PLAN.
        plan.emplace("STANDIN_PLAN", QByteArray::fromStdString(file.string()));
    }

    // A failed ASSERT here only returns from this helper; the calling test carries on with its
    // next line.
    void importAndWait()
    {
        viewModel.importAndAnalyze(video);
        // spinUntil must return true, or the import never left the processing state.
        ASSERT_TRUE(test::spinUntil([&] { return !viewModel.isProcessing(); }));
    }

    // Declared first because the members below build their paths from temp.path() in their
    // initializers, and members are initialized in declaration order.
    QTemporaryDir temp;
    fs::path root;
    fs::path video;
    fs::path cleanWav;
    // The tool is told to write its command-line arguments here, one per line.
    fs::path argsFile = fs::path(temp.path().toStdString()) / "args.txt";
    test::ScopedEnv toolEnv{"TESSALY_CLI", QByteArray::fromStdString(test::standInTool().string())};
    // A second variable built from the same empty folder that SetUp creates.
    test::ScopedEnv pathEnv{"PATH", QByteArray::fromStdString((fs::path(temp.path().toStdString()) / "empty").string())};
    test::ScopedEnv argsEnv{"STANDIN_ARGS_FILE", QByteArray::fromStdString(argsFile.string())};
    fs::path cacheHome = fs::path(temp.path().toStdString()) / "cache";
    // The analysis cache is expected under this folder, at Orvane/analysis.
    test::ScopedEnv cacheEnv{"XDG_CACHE_HOME", QByteArray::fromStdString(cacheHome.string())};
    fs::path tempFolder = fs::path(temp.path().toStdString()) / "tmp";
    test::ScopedEnv tempEnv{"TMPDIR", QByteArray::fromStdString(tempFolder.string())};
    // Kept optional so a test can set, replace or reset the tool's plan and exit status between
    // imports.
    std::optional<test::ScopedEnv> plan;
    std::optional<test::ScopedEnv> exitStatus;

    test::PipelineServices fakes;
    // Must follow fakes, since its initializer calls fakes.services().
    StudioViewModel viewModel{fakes.services()};
    QStringList statuses;
    // The leading "" stands for "no stage yet", which the signal handler compares against.
    QStringList stages{""};
    std::vector<bool> processingAtStatus;
    QString statusWhenDone;
};

TEST_F(ImportPipelineTest, AnalysedEpisodeReplacesTheProject)
{
    usePlan(basicPlan(cleanWav).dump());
    // The plan carries no value for this metric, so an import must keep the one the project
    // already had.
    const auto previousFps = viewModel.project().metrics.videoToolboxFps;
    importAndWait();

    // asr_rtfx 172.14 is shown with one decimal as 172.1.
    EXPECT_EQ(statuses, (QStringList{"Analyzing locally (0 B uploaded)\u2026",
                                     "Analyzed locally: 172.1\u00D7 RTFx \u00B7 0 B uploaded"}));
    // Both statuses are emitted while still busy, so the final status is set before isProcessing
    // turns false.
    EXPECT_EQ(processingAtStatus, (std::vector<bool>{true, true}));
    EXPECT_EQ(statusWhenDone, statuses.back());

    const auto& project = viewModel.project();
    // The title is the imported file's stem: episode48.mov becomes episode48.
    EXPECT_EQ(project.title, "episode48");
    EXPECT_EQ(project.sourceURL, video);
    EXPECT_EQ(project.cleanAudioURL, cleanWav);
    EXPECT_EQ(project.resolutionLabel, "1920\u00D71080");
    ASSERT_EQ(project.hooks.size(), 2u);
    EXPECT_EQ(project.cameraSegments.size(), 2u);
    EXPECT_EQ(project.words.size(), 1u);
    EXPECT_EQ(project.metrics.cloudBytesUploaded, 512);
    EXPECT_EQ(project.metrics.videoToolboxFps, previousFps);
    // The first clip in plan order is selected (rank 7), not the lowest rank (2), and the playhead
    // moves to its start, 95.5.
    EXPECT_EQ(viewModel.selectedHookRank(), 7);
    EXPECT_DOUBLE_EQ(viewModel.playheadSeconds(), 95.5);

    // Attached at once without a voice track, then again with it.
    ASSERT_EQ(fakes.players->videoPlayers.size(), 2u);
    ASSERT_EQ(fakes.players->audioPlayers.size(), 1u);
    EXPECT_EQ(viewModel.player(), fakes.players->videoPlayers.back().get());
    EXPECT_EQ(viewModel.cleanAudioPlayer(), fakes.players->audioPlayers.back().get());

    // The stages showed while the tool ran and are gone once it ended, so a later export shows its
    // own progress.
    EXPECT_EQ(stages, (QStringList{"", "Decoding audio", "Ranking highlights", ""}));
    EXPECT_DOUBLE_EQ(viewModel.analysisProgress(), 0.0);
    EXPECT_EQ(viewModel.statusDetail(), "");
}

TEST_F(ImportPipelineTest, ToolWritesIntoTheRecordingsOwnFolderInTheAnalysisCache)
{
    usePlan(basicPlan(cleanWav).dump());
    importAndWait();

    // Qt::SkipEmptyParts drops the empty piece after the last newline.
    const QStringList args = QString::fromStdString(test::readFile(argsFile)).split('\n', Qt::SkipEmptyParts);
    // 7 = analyze, the video, --out, the folder, --top, 6, --json.
    ASSERT_EQ(args.size(), 7);
    EXPECT_EQ(args[0], "analyze");
    EXPECT_EQ(args[1], QString::fromStdString(video.string()));
    EXPECT_EQ(args[2], "--out");
    const fs::path folder = args[3].toStdString();
    // The output folder sits in XDG_CACHE_HOME/Orvane/analysis, not in TMPDIR.
    EXPECT_EQ(folder.parent_path(), cacheHome / "Orvane" / "analysis");
    // The folder name is the recording's stem followed by 16 lowercase hex digits.
    EXPECT_TRUE(QRegularExpression("^episode48-[0-9a-f]{16}$").match(QString::fromStdString(folder.filename().string())).hasMatch())
        << folder;
    EXPECT_EQ(args.mid(4), (QStringList{"--top", "6", "--json"}));
    EXPECT_TRUE(fs::exists(folder / "plan.json")) << "the project keeps its analysis";
    // Together with the line above, this shows the plan stays in the cache folder and no copy is
    // left in TMPDIR.
    EXPECT_TRUE(fs::is_empty(tempFolder)) << "nothing is left in the temporary folder";

    // The next import of the same recording reuses its folder; another recording gets its own.
    importAndWait();
    // QStringList::value(3) returns an empty string rather than failing when fewer lines were
    // written.
    EXPECT_EQ(QString::fromStdString(test::readFile(argsFile)).split('\n', Qt::SkipEmptyParts).value(3), args[3]);
    video = root / "shows" / "episode49.mov";
    test::writeFile(video, "another movie");
    importAndWait();
    EXPECT_NE(QString::fromStdString(test::readFile(argsFile)).split('\n', Qt::SkipEmptyParts).value(3), args[3]);
}

// The cache's limit is the studio's setting, and "Clear cache" frees what other recordings'
// analyses take but never the open project's.
TEST_F(ImportPipelineTest, TheCacheKeepsToItsSetLimitAndClearingKeepsTheOpenProjectsAnalysis)
{
    usePlan(basicPlan(cleanWav).dump());
    const auto folderOfRun = [&] {
        return fs::path(QString::fromStdString(test::readFile(argsFile)).split('\n', Qt::SkipEmptyParts).value(3).toStdString());
    };
    // 4ULL << 30 is 4,294,967,296 bytes.
    EXPECT_EQ(viewModel.analysisCacheLimit(), 4ULL << 30) << "4 GiB unless set";
    viewModel.setReuseCachedAnalysis(false); // every import runs the tool and fills its folder
    importAndWait();
    const fs::path first = folderOfRun();
    // Cache use is read after one analysis, as the base for the growth check after the second
    // import.
    const std::uint64_t one = viewModel.analysisCacheUse();
    ASSERT_GT(one, 0u);
    video = root / "shows" / "episode49.mov";
    test::writeFile(video, "another movie");
    importAndWait();
    const fs::path second = folderOfRun();
    ASSERT_TRUE(fs::exists(first) && fs::exists(second));
    EXPECT_GT(viewModel.analysisCacheUse(), one);

    // The second recording is the open project at this point, so only the first recording's folder
    // may go.
    viewModel.clearAnalysisCache();
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second / "plan.json")) << "the open project's analysis";
    EXPECT_TRUE(statuses.back().startsWith("Cleared the analysis cache: ")) << statuses.back().toStdString();

    // A limit below one analysis: the next import leaves only its own.
    video = root / "shows" / "episode48.mov";
    // With reuse off, importing episode48 again runs the tool and recreates its folder.
    importAndWait();
    ASSERT_TRUE(fs::exists(first));
    // One byte is smaller than any analysis folder, so the next import must evict every folder but
    // its own.
    viewModel.setAnalysisCacheLimit(1);
    video = root / "shows" / "episode49.mov";
    importAndWait();
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
}

TEST_F(ImportPipelineTest, FailedRunsLeaveNoFolderButKeepAnEarlierAnalysis)
{
    const auto folderOfRun = [&] {
        return fs::path(QString::fromStdString(test::readFile(argsFile)).split('\n', Qt::SkipEmptyParts).value(3).toStdString());
    };
    // No plan is set yet, so the tool exits with 3 without producing one.
    exitStatus.emplace("STANDIN_EXIT", QByteArray("3"));
    importAndWait();
    // folderOfRun reads the folder the failed run was given, taken from its --out argument.
    EXPECT_FALSE(fs::exists(folderOfRun())) << "a run that failed before its plan";

    exitStatus.emplace("STANDIN_EXIT", QByteArray("0"));
    // Truncated JSON with exit 0: the run succeeds but its plan fails to parse.
    usePlan("{\"clips\": [");
    importAndWait();
    EXPECT_FALSE(fs::exists(folderOfRun())) << "a plan that cannot be read";

    // A complete analysis of episode48 fills its folder. The failing run after it uses the same
    // folder, which must then keep that plan.
    usePlan(basicPlan(cleanWav).dump());
    importAndWait();
    plan.reset();
    exitStatus.emplace("STANDIN_EXIT", QByteArray("3"));
    importAndWait();
    EXPECT_TRUE(fs::exists(folderOfRun() / "plan.json")) << "the earlier complete analysis";
}

TEST_F(ImportPipelineTest, EmptyClipsAndNoCleanTrack)
{
    auto document = basicPlan(cleanWav);
    // No clips and no clean_wav key, while everything else stays as in basicPlan.
    document["clips"] = json::array();
    document["audio_cleanup"].erase("clean_wav");
    usePlan(document.dump());
    importAndWait();

    EXPECT_TRUE(viewModel.project().hooks.empty());
    EXPECT_FALSE(viewModel.selectedHook().has_value());
    EXPECT_EQ(viewModel.project().cameraSegments.size(), 2u);
    EXPECT_FALSE(viewModel.project().cleanAudioURL.has_value());
    // With no hooks, the selected rank falls back to 1 and the playhead to 0.
    EXPECT_EQ(viewModel.selectedHookRank(), 1);
    EXPECT_DOUBLE_EQ(viewModel.playheadSeconds(), 0.0);
    // Two video players still appear as in a full import, but with no clean track no audio player
    // is made.
    EXPECT_EQ(fakes.players->videoPlayers.size(), 2u);
    EXPECT_TRUE(fakes.players->audioPlayers.empty());
    EXPECT_EQ(viewModel.cleanAudioPlayer(), nullptr);
    EXPECT_EQ(viewModel.statusMessage(), "Analyzed locally: 172.1\u00D7 RTFx \u00B7 0 B uploaded");
}

TEST_F(ImportPipelineTest, FailedRunsKeepThePreviousProject)
{
    const std::string good = basicPlan(cleanWav).dump();
    auto fractionalWidth = basicPlan(cleanWav);
    // 1920.5 is not an integer width; this case expects the whole plan to be rejected.
    fractionalWidth["media"]["width"] = 1920.5;
    auto textStart = basicPlan(cleanWav);
    textStart["clips"][1]["start"] = "soon";
    auto noSpeakerCount = basicPlan(cleanWav);
    noSpeakerCount["diarization"].erase("speaker_count");

    struct FailureCase {
        const char* name;
        std::optional<std::string> plan;
        const char* exitStatus;
        QString status;  // a prefix of the final status when it ends in "…"
    };
    const FailureCase cases[] = {
        {"non-zero exit", good, "3", "Loaded video locally (The operation couldn\u2019t be completed. (TessalyCLI error 3.))"},
        {"no plan.json", std::nullopt, "0", "Loaded video locally (The file \u201Cplan.json\u201D couldn\u2019t be read: \u2026"},
        {"not JSON", std::string("{\"clips\": ["), "0", "Loaded video locally (\u2026"},
        {"empty object", std::string("{}"), "0", "Loaded video locally (\u2026"},
        {"fractional width", fractionalWidth.dump(), "0", "Loaded video locally (\u2026"},
        {"clip start as text", textStart.dump(), "0", "Loaded video locally (\u2026"},
        {"missing speaker_count", noSpeakerCount.dump(), "0", "Loaded video locally (\u2026"},
    };

    // A project that is not the sample, so keeping it proves more than a default.
    StudioProject previous = StudioProject::livingSample();
    // Changing the title and dropping one hook makes the project differ from livingSample.
    previous.title = "earlier import";
    previous.hooks.pop_back();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Project, selection, playhead and statuses are reset for each case, so each case is
        // checked on its own.
        viewModel.setProject(previous);
        viewModel.setSelectedHookRank(3);
        viewModel.setPlayheadSeconds(12.5);
        statuses.clear();
        // Reset first, so the "no plan.json" case runs with no STANDIN_PLAN at all.
        plan.reset();
        if (c.plan) usePlan(*c.plan);
        exitStatus.emplace("STANDIN_EXIT", QByteArray(c.exitStatus));
        const auto playersBefore = fakes.players->videoPlayers.size();

        importAndWait();

        EXPECT_EQ(viewModel.project(), previous);
        EXPECT_EQ(viewModel.selectedHookRank(), 3);
        EXPECT_DOUBLE_EQ(viewModel.playheadSeconds(), 12.5);
        EXPECT_FALSE(viewModel.isProcessing());
        // Exactly two statuses: the "Analyzing locally" one and the failure.
        ASSERT_EQ(statuses.size(), 2);
        const QString& last = statuses.back();
        if (c.status.endsWith(u'\u2026')) {
            // chopped(1) removes the trailing ellipsis. For "Loaded video locally (…" the prefix
            // is 22 characters, and the check below requires at least 25, which leaves room for
            // ")" and at least two characters of reason.
            EXPECT_TRUE(last.startsWith(c.status.chopped(1))) << last.toStdString();
            EXPECT_TRUE(last.endsWith(')')) << last.toStdString();
            EXPECT_GT(last.size(), c.status.size() + 1) << "the error's description is missing";
        } else {
            EXPECT_EQ(last, c.status);
        }
        EXPECT_EQ(statusWhenDone, last);
        EXPECT_EQ(viewModel.analysisStage(), "");
        EXPECT_DOUBLE_EQ(viewModel.analysisProgress(), 0.0);
        // The new video became the playback source and stays it.
        EXPECT_EQ(fakes.players->videoPlayers.size(), playersBefore + 1);
        EXPECT_EQ(viewModel.player(), fakes.players->videoPlayers.back().get());
    }
}

TEST_F(ImportPipelineTest, FailingToolsOwnReasonGoesWithTheStatus)
{
    const auto tool = root / "talking-tool";
    // Two progress lines come before and after one plain line on stderr, then the script exits
    // with 3.
    test::writeFile(tool, "#!/bin/sh\n"
                          "echo 'progress 0.5 Decoding audio' >&2\n"
                          "echo 'tessaly: episode48.mov: no such file' >&2\n"
                          "echo 'progress 0.6 Decoding audio' >&2\n"
                          "exit 3\n");
    fs::permissions(tool, fs::perms::owner_all);
    // This local ScopedEnv overrides the member toolEnv for the rest of the test.
    test::ScopedEnv toolEnv("TESSALY_CLI", QByteArray::fromStdString(tool.string()));
    importAndWait();
    EXPECT_EQ(viewModel.statusMessage(),
              "Loaded video locally (The operation couldn\u2019t be completed. (TessalyCLI error 3.))");
    // statusDetail keeps the plain stderr line and skips the lines that start with "progress".
    EXPECT_EQ(viewModel.statusDetail(), "tessaly: episode48.mov: no such file");

    // The next status has no tool to quote.
    usePlan(basicPlan(cleanWav).dump());
    // A second override in the same scope points TESSALY_CLI back at the usual tool.
    test::ScopedEnv standIn("TESSALY_CLI", QByteArray::fromStdString(test::standInTool().string()));
    importAndWait();
    EXPECT_EQ(viewModel.statusDetail(), "");
}

TEST_F(ImportPipelineTest, ToolThatCannotLaunchKeepsThePreviousProject)
{
    const auto broken = root / "broken-tool";
    // The interpreter named here does not exist, so the tool fails to launch rather than exiting
    // with a status.
    test::writeFile(broken, "#!/nonexistent/interpreter\n");
    fs::permissions(broken, fs::perms::owner_all);
    test::ScopedEnv tool("TESSALY_CLI", QByteArray::fromStdString(broken.string()));
    const auto before = viewModel.project();

    importAndWait();

    EXPECT_EQ(viewModel.project(), before);
    EXPECT_TRUE(viewModel.statusMessage()->startsWith("Loaded video locally (")) << viewModel.statusMessage()->toStdString();
    // The parentheses must hold a non-empty reason.
    EXPECT_GT(viewModel.statusMessage()->size(), QString("Loaded video locally ()").size());
    EXPECT_FALSE(viewModel.isProcessing());
}

TEST_F(ImportPipelineTest, WithoutAToolTheVideoIsLoadedUnderItsName)
{
    // nullopt unsets TESSALY_CLI, and PATH holds no tool, so there is no analysis tool at all.
    test::ScopedEnv noTool("TESSALY_CLI", std::nullopt);
    // No file is written at this path, yet the test expects the video to load under its name.
    video = root / "interview.final.mov";
    const auto before = viewModel.project();

    importAndWait();

    auto expected = before;
    // Only the last extension is dropped: interview.final.mov becomes interview.final.
    expected.title = "interview.final";
    expected.sourceURL = video;
    EXPECT_EQ(viewModel.project(), expected);
    EXPECT_EQ(statuses, (QStringList{"Analyzing locally (0 B uploaded)\u2026",
                                     "Loaded interview.final.mov \u2014 ready for local export"}));
    EXPECT_EQ(statusWhenDone, statuses.back());
    EXPECT_EQ(fakes.players->videoPlayers.size(), 1u);
    // The tool never ran, so its argument file was never created.
    EXPECT_FALSE(fs::exists(argsFile));
}

TEST_F(ImportPipelineTest, OpenPanelStartsTheImportOnlyForAChosenFile)
{
    usePlan(basicPlan(cleanWav).dump());

    // answer is still empty, so the dialog reports a cancel.
    viewModel.openVideoPanel();
    // Runs pending events so any deferred import would start before the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes.dialogs->titles, QStringList{"Import Multi-Cam Podcast or Long Video"});
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_FALSE(viewModel.isProcessing());
    EXPECT_EQ(viewModel.player(), nullptr);

    fakes.dialogs->answer = video;
    viewModel.openVideoPanel();
    // Right after openVideoPanel returns, no status has been emitted yet.
    EXPECT_TRUE(statuses.isEmpty()) << "the import runs after the panel returns";
    ASSERT_TRUE(test::spinUntil([&] { return statuses.size() == 2 && !viewModel.isProcessing(); }));
    EXPECT_EQ(viewModel.project().title, "episode48");
}

} // namespace
} // namespace orvane
