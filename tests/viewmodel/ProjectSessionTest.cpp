#include "AtomicFile.h"
#include "PipelineFakes.h"
#include "PipelineTestSupport.h"
#include "ProjectFile.h"
#include "StudioSettings.h"
#include "StudioViewModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include <QUndoStack>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json episodePlan()
{
    return {
        {"cloud_bytes_uploaded", 0},
        {"media", {{"path", "/x/ep.mov"}, {"duration_s", 120.0}, {"width", 1920}, {"height", 1080}, {"fps", 30.0}}},
        {"timings", {{"asr_rtfx", 80.0}, {"diar_median_chunk_ms", 40.0}, {"projected_2hr_asr_s", 90.0}}},
        {"audio_cleanup", {{"snr_gain_db", 9.5}, {"noise_floor_after_db", -62.0}}},
        {"diarization",
         {{"speaker_count", 2},
          {"camera_switches", 1},
          {"segments",
           {{{"speaker", "SPEAKER_00"}, {"camera", 1}, {"start", 0.0}, {"end", 60.0}},
            {{"speaker", "SPEAKER_01"}, {"camera", 2}, {"start", 60.0}, {"end", 120.0}}}}}},
        {"clips",
         {{{"rank", 1}, {"title", "Pricing Power"}, {"start", 10.0}, {"end", 40.0}},
          {{"rank", 2}, {"title", "Second Best"}, {"start", 70.0}, {"end", 100.0}}}},
        {"transcript",
         {{"words",
           {{{"text", "pricing"}, {"start", 10.0}, {"end", 10.5}},
            {{"text", "power"}, {"start", 10.6}, {"end", 11.0}},
            {{"text", "wins"}, {"start", 11.1}, {"end", 11.6}}}}}},
    };
}

// Limits the size of files this process writes while it lives; writes past it fail with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The earlier limit and SIGXFSZ handler are saved so the destructor restores both;
        // ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the
        // process.
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered and the hard limit is kept, so the destructor can raise
        // it back.
        const rlimit limited{bytes, previous_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

// A view model with the stand-in analysis tool, an episode in a temporary folder and settings
// kept in that folder.
class ProjectSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        root = test::pathOf(temp);
        fs::create_directories(root / "empty");
        video = root / "shows" / "episode48.mov";
        test::writeFile(video, "not really a movie");
        json plan = episodePlan();
        // The clean track path is inside the cache folder the model uses for this recording, and
        // clean_wav_start_s marks a padded track; the earlier-tool test shows what happens when it
        // is absent.
        plan["audio_cleanup"]["clean_wav"] = (AnalysisCache().folderFor(video) / "clean.wav").string();
        plan["audio_cleanup"]["clean_wav_start_s"] = 0;
        usePlan(plan);
        // Settings live in the temporary folder, so recent projects and choices stay out of the
        // user's own.
        viewModel.setSettings(settings);
    }

    void usePlan(const json& document)
    {
        const auto file = root / "fixture-plan.json";
        test::writeFile(file, document.dump());
        // emplace destroys the earlier guard first, which puts STANDIN_PLAN back to unset, so the
        // variable ends unset when the fixture ends however many plans a test used.
        plan.emplace("STANDIN_PLAN", QByteArray::fromStdString(file.string()));
    }

    void importAndWait(StudioViewModel& model)
    {
        model.importAndAnalyze(video);
        ASSERT_TRUE(test::spinUntil([&] { return !model.isProcessing(); }));
    }
    void importAndWait() { importAndWait(viewModel); }

    bool toolStarted()
    {
        const bool started = fs::exists(argsFile);
        fs::remove(argsFile);
        return started;
    }

    ProjectDocument savedDocument(const fs::path& file) const
    {
        // The test expects the saved file to parse as a project document.
        return readProjectDocument(test::readFile(file)).value();
    }

    QString status() const { return viewModel.statusMessage().value_or(QString()); }

    QTemporaryDir temp;
    fs::path root;
    fs::path video;
    fs::path projectFile() const { return video.parent_path() / "episode48.orvane"; }
    // Members are built in declaration order after temp, so temp.path() is valid when this and the
    // ScopedEnv members below read it.
    fs::path argsFile = fs::path(temp.path().toStdString()) / "args.txt";
    test::ScopedEnv toolEnv{"TESSALY_CLI", QByteArray::fromStdString(test::standInTool().string())};
    test::ScopedEnv pathEnv{"PATH", QByteArray::fromStdString((fs::path(temp.path().toStdString()) / "empty").string())};
    test::ScopedEnv argsEnv{"STANDIN_ARGS_FILE", QByteArray::fromStdString(argsFile.string())};
    test::ScopedEnv dataHome{"XDG_DATA_HOME", QByteArray::fromStdString((fs::path(temp.path().toStdString()) / "data").string())};
    // Analyses land in a cache of the test's own, not the user's.
    test::ScopedEnv cacheHome{"XDG_CACHE_HOME", QByteArray::fromStdString((fs::path(temp.path().toStdString()) / "cache").string())};
    // Set by usePlan; empty until then.
    std::optional<test::ScopedEnv> plan;
    std::shared_ptr<StudioSettings> settings = StudioSettings::atFile(temp.filePath("settings.ini"));
    test::PipelineServices fakes;
    // Declared last, so it is destroyed before the settings, fakes and environment guards.
    StudioViewModel viewModel{fakes.services()};
};

TEST_F(ProjectSessionTest, AnalysedEpisodeIsSavedAndReimportingReusesIt)
{
    importAndWait();
    ASSERT_TRUE(toolStarted());
    ASSERT_EQ(viewModel.projectFile(), projectFile());
    const ProjectDocument saved = savedDocument(projectFile());
    EXPECT_EQ(saved.recording.path, video);
    // 18 is the byte length of not really a movie, the text SetUp writes.
    EXPECT_EQ(saved.recording.sizeBytes, 18);
    EXPECT_EQ(saved.plan.clips.size(), 2u);
    EXPECT_TRUE(saved.edits.highlights.empty());
    const StudioProject analysed = viewModel.project();
    EXPECT_EQ(settings->recentProjects(), QStringList{QString::fromStdString(projectFile().string())});

    // The same recording again: opened from the file, the tool is not started, and the cached
    // analysis its clean track lies in counts as just used, so eviction keeps it.
    const auto folder = viewModel.analysisFolder();
    ASSERT_TRUE(folder);
    // The cache folder is aged by 48 hours so the later check can tell that reopening touched it
    // again.
    fs::last_write_time(*folder, fs::file_time_type::clock::now() - std::chrono::hours(48));
    // Replacing the loaded episode makes the next import restore it from the saved project.
    viewModel.setProject(StudioProject::livingSample());
    importAndWait();
    EXPECT_FALSE(toolStarted());
    EXPECT_EQ(viewModel.project(), analysed);
    EXPECT_EQ(viewModel.analysisFolder(), folder);
    EXPECT_GT(fs::last_write_time(*folder), fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(status(), "Reopened episode48.orvane \u2014 cached analysis, nothing was analysed again");
    // A reopen attaches a new player, the newest one the fakes made.
    EXPECT_EQ(viewModel.player(), fakes.players->videoPlayers.back().get());

    // Without the cache, and once the recording has changed, the tool runs again.
    viewModel.setReuseCachedAnalysis(false);
    importAndWait();
    EXPECT_TRUE(toolStarted());
    viewModel.setReuseCachedAnalysis(true);
    // The size goes from 18 to 22 bytes, so the saved recording no longer matches.
    test::writeFile(video, "a longer recording now");
    importAndWait();
    EXPECT_TRUE(toolStarted());
    // Replaced by another of the same size with its time kept (cp -p): analysed again too.
    const auto time = fs::last_write_time(video);
    test::writeFile(video, "a longer recording NOW");
    // Same 22 bytes and the same modification time: only the content differs, yet the tool still
    // runs.
    fs::last_write_time(video, time);
    importAndWait();
    EXPECT_TRUE(toolStarted());
}

// The rate an export reached is kept in the project, so the details show it again after a reopen.
TEST_F(ProjectSessionTest, TheMeasuredExportRateIsKeptInTheProject)
{
    importAndWait();
    // No export rate is kept before one is reported.
    EXPECT_FALSE(savedDocument(projectFile()).measuredExportFps);
    viewModel.keepExportFps(212.5);
    EXPECT_EQ(savedDocument(projectFile()).measuredExportFps, 212.5);

    test::PipelineServices otherFakes;
    // A separate model with its own fakes shows the rate comes from the saved file.
    StudioViewModel reopened{otherFakes.services()};
    EXPECT_FALSE(reopened.lastExportFps());
    ASSERT_TRUE(reopened.openProject(projectFile()));
    EXPECT_EQ(reopened.lastExportFps(), 212.5);
}

// Deleting words is one undo step, saved at once; undo restores the words, redo deletes them again.
TEST_F(ProjectSessionTest, DeletedWordsAreSavedUndoneAndRedone)
{
    importAndWait();
    QUndoStack& undo = viewModel.undoStack();
    const std::vector<TranscriptWord> two{viewModel.project().words[1], viewModel.project().words[2]};
    viewModel.setWordsDeleted(two, true);
    ASSERT_EQ(undo.count(), 1);
    EXPECT_EQ(undo.text(0), QStringLiteral("Delete Words"));
    // Deleted words are stored as their source time ranges.
    const std::vector<SourceRange> cut{{two[0].start, two[0].end}, {two[1].start, two[1].end}};
    EXPECT_EQ(viewModel.project().deletedWords, cut);
    EXPECT_EQ(savedDocument(projectFile()).edits.deletedWords.size(), 2u);

    undo.undo();
    EXPECT_TRUE(viewModel.project().deletedWords.empty());
    EXPECT_TRUE(savedDocument(projectFile()).edits.deletedWords.empty());
    undo.redo();
    EXPECT_EQ(viewModel.project().deletedWords, cut);

    // Restoring one of the two deleted words is a second undo step and leaves only the other
    // word's range.
    viewModel.setWordsDeleted({two[0]}, false);
    EXPECT_EQ(undo.text(1), QStringLiteral("Restore Words"));
    EXPECT_EQ(viewModel.project().deletedWords, (std::vector<SourceRange>{cut[1]}));
}

TEST_F(ProjectSessionTest, EveryEditIsSavedUndoneAndRedone)
{
    importAndWait();
    const StudioProject analysed = viewModel.project();
    QUndoStack& undo = viewModel.undoStack();

    viewModel.renameHighlight(1, QStringLiteral("  Pricing   beats features "));
    viewModel.deleteHighlight(2);
    viewModel.seek(100.0);
    viewModel.addHighlightAtPlayhead();
    // 10.55 lies between the end of pricing (10.5) and the start of power (10.6); the trim lands
    // on 10.6.
    viewModel.trimHighlight(1, TrimEdge::start, 10.55); // snaps to the start of "power"
    auto word = viewModel.project().words[0];
    word.text = "Pricing";
    viewModel.correctCaptionWords({word});
    // Five undo steps: rename, delete, add, trim and caption correction; the seek adds none.
    ASSERT_EQ(undo.count(), 5);

    const StudioProject edited = viewModel.project();
    ASSERT_EQ(edited.hooks.size(), 2u);
    EXPECT_EQ(edited.hooks[0].title, "Pricing beats features");
    EXPECT_EQ(edited.hooks[0].start, 10.6);
    // The added highlight takes rank 3 after the two analysed clips and runs from the playhead at
    // 100 to the recording's end at 120.
    EXPECT_EQ(edited.hooks[1].rank, 3);
    EXPECT_EQ(edited.hooks[1].start, 100.0);
    EXPECT_EQ(edited.hooks[1].end, 120.0);
    EXPECT_EQ(viewModel.selectedHookRank(), 3) << "an added highlight is selected";
    EXPECT_EQ(edited.words[0].text, "Pricing");
    // A caption correction changes only the text; the word keeps its timing.
    EXPECT_EQ(edited.words[0].start, 10.0);

    // Saved at once; the plan in the file is the analysis, untouched.
    const ProjectDocument saved = savedDocument(projectFile());
    // The saved plan keeps the analysed lower-case word; the correction is stored in
    // edits.captions.
    EXPECT_EQ(saved.plan.transcript->words->front().text, "pricing");
    EXPECT_EQ(saved.edits.captions.size(), 1u);
    // Another studio opening the file sees the same episode.
    StudioViewModel other{test::PipelineServices().services()};
    ASSERT_TRUE(other.openProject(projectFile()));
    EXPECT_EQ(other.project(), edited);

    while (undo.canUndo()) undo.undo();
    EXPECT_EQ(viewModel.project(), analysed);
    // Undoing every step leaves the file with default, empty edits.
    EXPECT_EQ(savedDocument(projectFile()).edits, ProjectEdits{});
    while (undo.canRedo()) undo.redo();
    EXPECT_EQ(viewModel.project(), edited);
    EXPECT_EQ(savedDocument(projectFile()).edits, saved.edits);

    // Edits that change nothing add no undo step.
    viewModel.renameHighlight(1, QStringLiteral("Pricing beats features"));
    viewModel.renameHighlight(1, QStringLiteral("   "));
    viewModel.deleteHighlight(42);
    // A title equal to the current one once spaces are collapsed, a blank title and an unknown
    // rank each change nothing.
    EXPECT_EQ(undo.count(), 5);
}

TEST_F(ProjectSessionTest, CorrectedCaptionsReachThePreviewCaption)
{
    importAndWait();
    auto word = viewModel.project().words[1];
    word.text = "POWER";
    viewModel.correctCaptionWords({word});
    // 10.8 falls inside power (10.6 to 11.0), so that word is highlighted, with pricing before it.
    viewModel.seek(10.8);
    const CaptionPhrase phrase = viewModel.currentCaptionPhrase();
    EXPECT_EQ(phrase.highlighted, "POWER");
    EXPECT_EQ(phrase.prefix, "pricing");
}

// A project an earlier tool analysed has a clean track that starts at the recording's first
// sound, early by however late that sound started; importing the recording analyses it again
// (keeping the edits) instead of reopening it, so monitoring and export stay in step.
TEST_F(ProjectSessionTest, AnEarlierToolsAnalysisIsRunAgainOnImportKeepingTheEdits)
{
    json earlier = episodePlan();
    earlier["audio_cleanup"]["clean_wav"] = (AnalysisCache().folderFor(video) / "clean.wav").string();
    usePlan(earlier); // no clean_wav_start_s: written before the track was padded
    importAndWait();
    ASSERT_TRUE(toolStarted());
    // Without clean_wav_start_s the model gives the project no clean audio to play.
    EXPECT_FALSE(viewModel.project().cleanAudioURL) << "an early clean track is not played";
    viewModel.renameHighlight(1, QStringLiteral("Kept title"));

    json current = episodePlan();
    current["audio_cleanup"]["clean_wav"] = earlier["audio_cleanup"]["clean_wav"];
    current["audio_cleanup"]["clean_wav_start_s"] = 0;
    usePlan(current);
    viewModel.setProject(StudioProject::livingSample());
    // The import analyses again instead of reopening, keeps the renamed title, and saves the start
    // offset of the new plan.
    importAndWait();
    EXPECT_TRUE(toolStarted()) << "analysed again, not reopened";
    EXPECT_EQ(viewModel.project().hooks[0].title, "Kept title");
    EXPECT_TRUE(viewModel.project().cleanAudioURL);
    EXPECT_EQ(savedDocument(projectFile()).plan.audioCleanup.cleanWavStartSeconds, std::optional<double>(0.0));

    // Now current: the next import reopens it.
    viewModel.setProject(StudioProject::livingSample());
    importAndWait();
    EXPECT_FALSE(toolStarted());
    EXPECT_EQ(viewModel.project().hooks[0].title, "Kept title");
}

TEST_F(ProjectSessionTest, ReanalysisKeepsTheEditsThatStillFit)
{
    importAndWait();
    viewModel.renameHighlight(2, QStringLiteral("Kept title"));
    auto words = viewModel.project().words;
    words[0].text = "Pricing";
    words[2].text = "wins!";
    viewModel.correctCaptionWords(words);
    // Clears the args file so the check below sees only the re-analysis.
    toolStarted();

    json moved = episodePlan();
    // The end of wins moves from 11.6 to 11.7, so its correction no longer fits and is dropped,
    // while the pricing correction and the title are kept.
    moved["transcript"]["words"][2]["end"] = 11.7; // the recogniser placed this word differently
    usePlan(moved);
    viewModel.reanalyseEpisode();
    ASSERT_TRUE(test::spinUntil([&] { return !viewModel.isProcessing(); }));
    EXPECT_TRUE(toolStarted());
    EXPECT_EQ(viewModel.project().hooks[1].title, "Kept title");
    EXPECT_EQ(viewModel.project().words[0].text, "Pricing");
    EXPECT_EQ(viewModel.project().words[2].text, "wins");
    EXPECT_EQ(savedDocument(projectFile()).edits.captions.size(), 1u);
    // The project as it was before the re-analysis is kept beside it with a .bak suffix.
    EXPECT_TRUE(fs::exists(projectFile().string() + ".bak"));
}

TEST_F(ProjectSessionTest, BadProjectFilesKeepTheCurrentEpisode)
{
    importAndWait();
    const std::string good = test::readFile(projectFile());
    json outside = json::parse(good);
    // A highlight ending at 500 s lies past the end of the 120-second recording.
    outside["edits"]["highlights"] = json::array({{{"rank", 1}, {"start", 5.0}, {"end", 500.0}}});
    json newer = json::parse(good);
    newer["version"] = 99;
    json moved = json::parse(good);
    moved["recording"]["path"] = (root / "gone.mov").string();
    json changed = json::parse(good);
    // The saved size is 18, so 19 makes the recording look changed.
    changed["recording"]["size_bytes"] = 19;
    json device = json::parse(good);
    device["recording"]["path"] = "/dev/zero";
    json folder = json::parse(good);
    folder["recording"]["path"] = root.string();

    struct Case {
        const char* name;
        std::optional<std::string> bytes; // absent: a folder in its place, which cannot be read
        QString statusPart;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 3), "not valid JSON"},
        {"not JSON", std::string("hello"), "not valid JSON"},
        {"newer version", newer.dump(), "newer Orvane"},
        {"edit outside the episode", outside.dump(), "edits.highlights[0].end"},
        {"missing recording", moved.dump(), "is missing"},
        {"changed recording", changed.dump(), "has changed since it was analysed"},
        {"device as recording", device.dump(), "The recording of bad.orvane is not a video file: /dev/zero is a character device"},
        {"folder as recording", folder.dump(),
         QStringLiteral("is not a video file: %1 is a folder").arg(QString::fromStdString(root.string()))},
        {"unreadable", std::nullopt, "Could not open bad.orvane"},
    };
    const StudioProject before = viewModel.project();
    const fs::path bad = root / "bad.orvane";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all also clears the folder the unreadable case leaves behind.
        fs::remove_all(bad);
        if (c.bytes)
            test::writeFile(bad, *c.bytes);
        else
            fs::create_directories(bad);
        EXPECT_FALSE(viewModel.openProject(bad));
        EXPECT_TRUE(status().contains(c.statusPart)) << status().toStdString();
        // Each refused file leaves the loaded episode and its project file as they were.
        EXPECT_EQ(viewModel.project(), before);
        EXPECT_EQ(viewModel.projectFile(), projectFile());
        if (c.bytes) {
            EXPECT_EQ(test::readFile(bad), *c.bytes) << "never rewritten";
        }
    }

    // A new analysis saved over an unreadable project keeps that file aside first.
    test::writeFile(projectFile(), "{ truncated");
    importAndWait();
    EXPECT_TRUE(savedDocument(projectFile()).plan.clips.size() == 2u);
    int keptAside = 0;
    for (const auto& entry : fs::directory_iterator(projectFile().parent_path()))
        if (entry.path().filename().string().rfind("episode48.orvane.bad-", 0) == 0) {
            ++keptAside;
            EXPECT_EQ(test::readFile(entry.path()), "{ truncated");
        }
    // Exactly one such file, holding the old bytes.
    EXPECT_EQ(keptAside, 1);
}

TEST_F(ProjectSessionTest, MovedRecordingCanBeLocated)
{
    importAndWait();
    viewModel.renameHighlight(1, QStringLiteral("Renamed"));
    const fs::path movedTo = root / "archive" / "episode48-final.mov";
    fs::create_directories(movedTo.parent_path());
    fs::rename(video, movedTo);

    viewModel.setProject(StudioProject::livingSample());
    // Restoring the last project finds the recording gone, keeps the sample loaded and remembers
    // which project lacks its recording.
    viewModel.restoreLastProject();
    EXPECT_TRUE(status().contains("is missing")) << status().toStdString();
    EXPECT_EQ(viewModel.project(), StudioProject::livingSample());
    ASSERT_EQ(viewModel.projectMissingRecording(), projectFile());

    // A folder offered as the recording is refused.
    fakes.dialogs->answer = root / "empty";
    viewModel.locateMissingRecording();
    EXPECT_TRUE(status().contains("is not the recording")) << status().toStdString();

    fakes.dialogs->answer = movedTo;
    viewModel.locateMissingRecording();
    EXPECT_EQ(status(), "Opened episode48.orvane");
    EXPECT_EQ(viewModel.project().sourceURL, movedTo);
    EXPECT_EQ(viewModel.project().hooks[0].title, "Renamed");
    // Once the recording is found, the project opens with its edits and no longer counts as
    // missing.
    EXPECT_FALSE(viewModel.projectMissingRecording().has_value());
}

TEST_F(ProjectSessionTest, ChoicesAndRecentProjectsAreRemembered)
{
    importAndWait();
    viewModel.setCropMode(CropFramingMode::wide);
    viewModel.setEnableDeepFilterNet(false);
    viewModel.setEnableBroadcastCaptions(false);
    viewModel.setSelectedHookRank(2);

    // sync writes the settings out so the second model, reading the same file, sees them.
    settings->sync();
    StudioViewModel next{test::PipelineServices().services()};
    next.setSettings(StudioSettings::atFile(temp.filePath("settings.ini")));
    next.restoreLastProject();
    EXPECT_EQ(next.projectFile(), projectFile());
    EXPECT_EQ(next.cropMode(), CropFramingMode::wide);
    EXPECT_FALSE(next.enableDeepFilterNet());
    EXPECT_EQ(next.audioMode(), AudioAuditMode::original);
    EXPECT_FALSE(next.enableBroadcastCaptions());
    EXPECT_EQ(next.selectedHookRank(), 2);
    // The playhead comes back at 70, the start of the clip of rank 2 that was selected.
    EXPECT_DOUBLE_EQ(next.playheadSeconds(), 70.0);

    // Twelve additions against a list capped at kMaxRecentProjects; the newest, p11, comes first.
    for (int i = 0; i < 12; ++i) settings->addRecentProject(root / ("p" + std::to_string(i) + ".orvane"));
    EXPECT_EQ(viewModel.recentProjects().size(), StudioSettings::kMaxRecentProjects);
    EXPECT_EQ(viewModel.recentProjects().front(), QString::fromStdString((root / "p11.orvane").string()));
    viewModel.clearRecentProjects();
    EXPECT_TRUE(viewModel.recentProjects().isEmpty());
}

TEST_F(ProjectSessionTest, TwoWindowsNeverDropEachOthersEdits)
{
    importAndWait();
    StudioViewModel second{test::PipelineServices().services()};
    ASSERT_TRUE(second.openProject(projectFile()));

    viewModel.renameHighlight(1, QStringLiteral("First window"));
    // Saving this would overwrite the first window's rename, so the second window saves to a
    // separate conflict file and says so in its status.
    second.deleteHighlight(2);

    EXPECT_EQ(savedDocument(projectFile()).edits.highlights.at(0).title, "First window");
    const auto conflict = second.projectFile();
    ASSERT_TRUE(conflict.has_value());
    EXPECT_NE(*conflict, projectFile());
    EXPECT_TRUE(conflict->filename().string().find("conflict") != std::string::npos);
    EXPECT_TRUE(savedDocument(*conflict).edits.highlights.at(0).deleted);
    EXPECT_TRUE(second.statusMessage()->contains("changed by another window"));
}

TEST_F(ProjectSessionTest, UnsavableEditsStayInMemory)
{
    importAndWait();
    // A file-size limit makes every write fail as a full disk would.
    {
        // The 16-byte limit is far below the size of the project file, so the save fails while the
        // rename still applies in memory.
        const FileSizeLimit fullDisk(16);
        viewModel.renameHighlight(1, QStringLiteral("Only in memory"));
    }
    EXPECT_EQ(viewModel.project().hooks[0].title, "Only in memory");
    EXPECT_TRUE(status().startsWith("Not saved (")) << status().toStdString();
    EXPECT_TRUE(savedDocument(projectFile()).edits.highlights.empty());

    // A recording whose folder takes no project file (the name leads into a folder that is not
    // there): the project goes to the data folder.
    fs::remove(projectFile());
    // A dangling symlink where the project file goes makes the recording's folder unusable for it.
    fs::create_symlink(root / "nowhere" / "episode48.orvane", projectFile());
    // Turning reuse off forces a new analysis, so a project file has to be written somewhere.
    viewModel.setReuseCachedAnalysis(false);
    importAndWait();
    // XDG_DATA_HOME points at root/data, so the fallback lands in the application's folder there.
    const fs::path elsewhere = root / "data" / "Orvane" / "episode48.orvane";
    EXPECT_EQ(viewModel.projectFile(), elsewhere);
    EXPECT_TRUE(fs::exists(elsewhere));
    EXPECT_TRUE(status().contains("project saved in")) << status().toStdString();
    // And it is found there when the recording is imported again.
    viewModel.setReuseCachedAnalysis(true);
    // Clears the args file so the check below sees only this import.
    toolStarted();
    importAndWait();
    EXPECT_FALSE(toolStarted());
    EXPECT_EQ(viewModel.projectFile(), elsewhere);
}

TEST_F(ProjectSessionTest, CancelEndsTheToolAndKeepsThePreviousEpisode)
{
    const fs::path pidFile = root / "tool.pid";
    test::ScopedEnv slow("STANDIN_SLEEP_MS", QByteArray("60000"));
    test::ScopedEnv pid("STANDIN_PID_FILE", QByteArray::fromStdString(pidFile.string()));
    // Runs once with a tool that exits on terminate and once with one that ignores it and has to
    // be killed.
    for (const bool ignoresTerminate : {false, true}) {
        SCOPED_TRACE(ignoresTerminate ? "tool ignores terminate" : "tool ends on terminate");
        std::optional<test::ScopedEnv> stubborn;
        if (ignoresTerminate) stubborn.emplace("STANDIN_IGNORE_TERM", QByteArray("1"));
        fs::remove(pidFile);
        const StudioProject before = viewModel.project();

        viewModel.importAndAnalyze(video);
        ASSERT_TRUE(viewModel.isAnalysing());
        // Waits for the pid file to have content, not just to exist, so stoi reads a whole number.
        ASSERT_TRUE(test::spinUntil([&] { return fs::exists(pidFile) && fs::file_size(pidFile) > 0; }));
        const pid_t tool = std::stoi(test::readFile(pidFile));
        viewModel.cancelAnalysis();

        EXPECT_EQ(status(), "Analysis cancelled");
        EXPECT_FALSE(viewModel.isProcessing());
        EXPECT_FALSE(viewModel.isAnalysing());
        EXPECT_EQ(viewModel.project(), before);
        EXPECT_EQ(viewModel.player(), nullptr) << "the sample plays without a player again";
        // A cancelled analysis saves no project file.
        EXPECT_FALSE(fs::exists(projectFile()));
        // The tool ends (killed when it ignores the request) and nothing changes afterwards.
        ASSERT_TRUE(test::spinUntil([&] { return ::kill(tool, 0) != 0; }));
        // Late events from the ended process must leave the status as it was.
        QCoreApplication::processEvents();
        EXPECT_EQ(status(), "Analysis cancelled");
    }
}

} // namespace
} // namespace orvane
