/*
 * Drives the StudioViewModel's export commands (single clip, batch, timeline, captions and
 * transcript) from end to end and checks the files, status lines, progress and signals they leave.
 * Each test builds an ExportStudio, whose SaveDialogs answers every file or folder prompt with a
 * preset path, so a command runs without a user; an empty answer plays a cancelled dialog. File
 * tests write into a per-test scratch folder, often after making a short recording with ffmpeg.
 * Background exports are awaited by spinning the event loop until the model stops processing, and
 * BatchLog listens to the model's signals to record what a batch export reported.
 */
#include "ClipExportJob.h"
#include "ExportLayerPlan.h"
#include "ExportTestMedia.h"
#include "FakeMediaPlayerFactory.h"
#include "SkipOutsideCi.h"
#include "StudioDialogs.h"
#include "StudioViewModel.h"
#include "VideoToolboxExporter.h"
#include "ViewModelTestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <unistd.h>
#include <iterator>
#include <set>

extern "C" {
#include <libavutil/log.h>
}

namespace orvane {
namespace {

using test::spinUntil;

// Answers every save dialog with `answer` (absent: cancelled) and remembers what it was shown.
class SaveDialogs final : public StudioDialogs {
public:
    // Opening a video is not exercised here, so this prompt always reports a cancelled dialog.
    std::optional<std::filesystem::path> openVideo(const QString&) override { return std::nullopt; }
    // Records each prompt before answering, so a test can check the suggested name and filter even
    // when the dialog is cancelled; the two lists grow in step, one entry per call.
    std::optional<std::filesystem::path> saveFile(const QString& suggestedName, const QString& filter) override
    {
        suggestedNames.push_back(suggestedName);
        filters.push_back(filter);
        return answer;
    }
    // Folder prompts share the save answer, so a batch export gets whatever folder a test put into
    // answer.
    std::optional<std::filesystem::path> chooseFolder(const QString&) override { return answer; }

    // Empty by default, which makes every prompt a cancellation until a test sets it.
    std::optional<std::filesystem::path> answer;
    QStringList suggestedNames;
    QStringList filters;
};

// One model wired to the scripted dialogs and a fake media player factory, with the other two
// service slots left default; each test makes its own, so no state carries between cases.
struct ExportStudio {
    // Shared with the model through StudioServices, so the test keeps a handle for changing
    // answers and reading the recorded prompts.
    std::shared_ptr<SaveDialogs> dialogs = std::make_shared<SaveDialogs>();
    std::unique_ptr<StudioViewModel> model = std::make_unique<StudioViewModel>(
        StudioServices{dialogs, {}, {}, std::make_shared<FakeMediaPlayerFactory>()});

    // Gives a readable placeholder instead of an empty optional, so assertions and failure
    // messages can compare plain strings.
    QString status() const { return model->statusMessage().value_or(QStringLiteral("<none>")); }
    // Background exports finish through the event loop, so this spins it until isProcessing drops;
    // it returns false if that does not happen within spinUntil's limit of 300'000, letting
    // callers ASSERT on it.
    bool waitForExport() { return spinUntil([this] { return !model->isProcessing(); }, 300'000); }
};

// What a batch export reports: every status line, and the tally (written, failed) it ends with.
struct BatchLog {
    // Both connections use the model as context object, so Qt drops them when the model is
    // destroyed; the status lambda reads through studio, which must stay alive while the model
    // emits.
    explicit BatchLog(const ExportStudio& studio)
    {
        StudioViewModel* model = studio.model.get();
        QObject::connect(model, &StudioViewModel::statusMessageChanged, model,
                         [this, &studio] { statuses << studio.status(); });
        QObject::connect(model, &StudioViewModel::batchExportFinished, model,
                         [this](int written, int failed) { tally = {written, failed}; });
    }

    // The connected lambdas capture this, so a copy would never receive the signals; only the
    // original instance is meaningful.
    BatchLog(const BatchLog&) = delete;
    BatchLog& operator=(const BatchLog&) = delete;

    QStringList statuses;
    // Stays at (-1, -1) until batchExportFinished fires, so a test can tell a missing signal from
    // a real (0, 0) result.
    std::pair<int, int> tally{-1, -1};
};

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string rather
// than an error, so tests compare contents directly.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ExportCommandsTest, SuggestedClipNameComesFromTheSelectedHighlightTitle)
{
    struct Case {
        std::optional<std::string> title;
        std::string expected;
    };
    // 200 copies of a two-byte UTF-8 character, 400 bytes in all; a cut at 241 bytes would split
    // the 121st character, so the expected name keeps 240 bytes.
    std::string accented;
    for (int i = 0; i < 200; ++i) accented += "\xc3\xa9";
    // Titles lose punctuation, tabs and underscores, are lower-cased (accented letters too), and
    // turn each space into one hyphen without merging runs; a title with nothing left still gets
    // the "-9x16.mp4" ending, and no highlight at all gives the fixed fallback name. For the long
    // ASCII title, 241 bytes plus the 9-byte ending make 250.
    const Case cases[] = {
        // Long titles are cut to fit a numbered name in 255 bytes, never inside a character.
        {std::string(300, 'a'), std::string(241, 'a') + "-9x16.mp4"},
        {accented, accented.substr(0, 240) + "-9x16.mp4"},
        {"Why Clippers Win!", "why-clippers-win-9x16.mp4"},
        {"Q&A: 2025 Recap", "qa-2025-recap-9x16.mp4"},
        {"?!…", "-9x16.mp4"},
        {"Two  Spaces", "two--spaces-9x16.mp4"},
        {"Café Crème Brûlée", "café-crème-brûlée-9x16.mp4"},
        {"Tab\there_und_so", "tabhereundso-9x16.mp4"},
        {std::nullopt, "orvane-clip-9x16.mp4"},
    };
    for (const Case& c : cases) {
        ExportStudio studio;
        StudioProject project = studio.model->project();
        // Clearing the hooks makes the case's highlight, when there is one, the only and therefore
        // the selected one; without a title the project has no highlight at all.
        project.hooks.clear();
        if (c.title) {
            project.hooks.push_back(ViralHookClip(1, *c.title, 1.0, 5.0, 90, {}, {}, 2, {1}));
        }
        studio.model->setProject(project);
        studio.model->exportSelectedClipHEVC();
        // The command must prompt exactly once; no prompt or a second one fails here before the
        // name is read.
        ASSERT_EQ(studio.dialogs->suggestedNames.size(), 1);
        EXPECT_EQ(studio.dialogs->suggestedNames[0], QString::fromStdString(c.expected));
        EXPECT_EQ(studio.dialogs->filters[0], "MPEG-4 Movie (*.mp4)");
        // A cancelled dialog is not an error: nothing changes.
        EXPECT_FALSE(studio.model->statusMessage().has_value());
        EXPECT_FALSE(studio.model->isProcessing());
    }
}

class ExportCommandsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Limits FFmpeg's logging to errors so encoding and probing do not flood the test output;
        // the scratch folder is named after the running test, so tests never share files.
        av_log_set_level(AV_LOG_ERROR);
        folder_ = testmedia::scratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::filesystem::path folder_;
};

TEST_F(ExportCommandsFileTest, TimelinesReportTheirCutsAndMarkers)
{
    ExportStudio studio;
    // The model starts with a built-in sample project, whose hooks and camera segments give the
    // counts expected in the status lines.
    const StudioProject sample = studio.model->project();
    const QString hooks = QString::number(sample.hooks.size());

    studio.dialogs->answer = folder_ / "orvane-multicam.fcpxml";
    // false selects the FCPXML timeline and true the Premiere xmeml one, as the suggested names
    // and file contents checked below show.
    studio.model->exportXML(false);
    EXPECT_EQ(studio.dialogs->suggestedNames.back(), "orvane-multicam.fcpxml");
    EXPECT_EQ(studio.status(), QStringLiteral("Saved orvane-multicam.fcpxml (%1 cam cuts, %2 hook markers)")
                                   .arg(sample.cameraSegments.size())
                                   .arg(hooks));
    EXPECT_NE(readFile(folder_ / "orvane-multicam.fcpxml").find("file:///Volumes/Studio/Ep148-4K-MultiCam.mp4"),
              std::string::npos);

    // Without speaker following the timeline is one clip over the whole episode.
    studio.model->setEnableSortformer(false);
    studio.dialogs->answer = folder_ / "cut.xml";
    // With speaker following off the status reports a single cam cut whatever the sample's
    // segments are, while the hook marker count is unchanged.
    studio.model->exportXML(true);
    EXPECT_EQ(studio.dialogs->suggestedNames.back(), "orvane-multicam-premiere.xml");
    EXPECT_EQ(studio.status(), QStringLiteral("Saved cut.xml (1 cam cuts, %1 hook markers)").arg(hooks));
    EXPECT_NE(readFile(folder_ / "cut.xml").find("<xmeml version=\"5\">"), std::string::npos);
    EXPECT_FALSE(studio.model->isProcessing());

    // A name holding a newline stays on one status line.
    studio.dialogs->answer = folder_ / "two\nlines\t.xml";
    studio.model->exportXML(true);
    // The newline and tab in the chosen name appear as the two-character escapes \n and \t.
    EXPECT_EQ(studio.status(), QStringLiteral("Saved two\\nlines\\t.xml (1 cam cuts, %1 hook markers)").arg(hooks));

    // Cancelled: the last message stays.
    studio.dialogs->answer = folder_ / "cut.xml";
    // A successful export first sets the status to a known message, so the cancelled one that
    // follows can be shown to leave it untouched.
    studio.model->exportXML(true);
    studio.dialogs->answer.reset();
    studio.model->exportXML(false);
    EXPECT_EQ(studio.status(), QStringLiteral("Saved cut.xml (1 cam cuts, %1 hook markers)").arg(hooks));
}

TEST_F(ExportCommandsFileTest, TimelineFailuresKeepTheEarlierFile)
{
    ExportStudio studio;
    const auto destination = folder_ / "kept.fcpxml";
    // A placeholder at the destination lets the test prove a failed export leaves what was already
    // there.
    std::ofstream(destination) << "earlier timeline";

    StudioProject project = studio.model->project();
    // A NaN frame rate is refused before anything is written, and the message names the frame rate
    // as the reason.
    project.fps = std::numeric_limits<double>::quiet_NaN();
    studio.model->setProject(project);
    studio.dialogs->answer = destination;
    studio.model->exportXML(false);
    EXPECT_TRUE(studio.status().startsWith("XML write failed: the project's frame rate")) << studio.status().toStdString();
    EXPECT_EQ(readFile(destination), "earlier timeline");

    project.fps = 30.0;
    studio.model->setProject(project);
    // A parent folder that does not exist makes the write itself fail; the length check requires
    // the message to carry a reason after its prefix.
    studio.dialogs->answer = folder_ / "missing-folder" / "cut.xml";
    studio.model->exportXML(true);
    EXPECT_TRUE(studio.status().startsWith("XML write failed: ")) << studio.status().toStdString();
    EXPECT_GT(studio.status().size(), QString("XML write failed: ").size());
}

TEST_F(ExportCommandsFileTest, SampleExportRunsInTheBackgroundAndReportsTheFrameRate)
{
    ExportStudio studio;
    // Split 2-Up's display name must appear in the status line while the export runs.
    studio.model->setCropMode(CropFramingMode::split2Up);
    studio.dialogs->answer = folder_ / "sample clip.mp4";
    double largestProgress = 0.0;
    // Tracks the highest progress seen, because the model resets progress to 0.0 when the export
    // ends and the final value alone cannot show the job reached 1.0.
    QObject::connect(studio.model.get(), &StudioViewModel::exportProgressChanged, studio.model.get(),
                     [&] { largestProgress = std::max(largestProgress, studio.model->exportProgress()); });

    // The command returns with the export still processing and its status already set, which shows
    // the work runs in the background.
    studio.model->exportSelectedClipHEVC();
    EXPECT_TRUE(studio.model->isProcessing());
    EXPECT_EQ(studio.status(), QStringLiteral("Exporting Split 2-Up vertical clip\u2026"));
    ASSERT_TRUE(studio.waitForExport());
    // The frame rate is matched loosely with \d+, so the test does not depend on the sample's
    // exact rate.
    EXPECT_TRUE(QRegularExpression(R"(^Saved sample clip\.mp4 \(\d+ fps local\)$)").match(studio.status()).hasMatch())
        << studio.status().toStdString();
    EXPECT_DOUBLE_EQ(largestProgress, 1.0);
    EXPECT_DOUBLE_EQ(studio.model->exportProgress(), 0.0);
    const auto video = testmedia::streamOf(testmedia::probe(folder_ / "sample clip.mp4"), "video");
    // nb_read_frames counts frames actually read from the stream, not a figure from the container
    // header.
    EXPECT_EQ(video.value("nb_read_frames", ""), "90");
}

TEST_F(ExportCommandsFileTest, ClipExportTakesTheChosenSoundAndReportsErrors)
{
    const auto recording = folder_ / "episode.mp4";
    const auto voice = folder_ / "voice.wav";
    // A 3 s grey video with a 440 Hz tone serves as the recording; the voice file carries a 1000
    // Hz tone, so the exported sound's pitch tells which source it came from.
    ASSERT_TRUE(testmedia::ffmpeg("-f lavfi -i color=c=gray:s=320x180:r=30:d=3 -f lavfi -i sine=frequency=440:duration=3 "
                                  "-c:v libx264 -preset ultrafast -c:a aac -shortest " + recording.string()));
    ASSERT_TRUE(testmedia::ffmpeg("-f lavfi -i sine=frequency=1000:duration=3 " + voice.string()));

    struct Case {
        const char* name;
        bool cleanup;
        double expectedHz;
    };
    // With DeepFilterNet on, the clip takes the clean voice track (1000 Hz); off, it keeps the
    // recording's own sound (440 Hz). The pitch check allows 20 Hz either way.
    for (const Case& c : {Case{"clean.mp4", true, 1000.0}, Case{"original.mp4", false, 440.0}}) {
        SCOPED_TRACE(c.name);
        ExportStudio studio;
        StudioProject project = studio.model->project();
        project.sourceURL = recording;
        project.cleanAudioURL = voice;
        project.hooks = {ViralHookClip(1, "Short", 1.0, 2.0, 90, {}, {}, 1, {1})};
        studio.model->setProject(project);
        studio.model->setEnableDeepFilterNet(c.cleanup);
        studio.dialogs->answer = folder_ / c.name;
        studio.model->exportSelectedClipHEVC();
        // No crop mode is set, so a fresh studio's Single 9:16 mode names the job.
        EXPECT_EQ(studio.status(), QStringLiteral("Exporting Single 9:16 vertical clip\u2026"));
        ASSERT_TRUE(studio.waitForExport());
        EXPECT_TRUE(studio.status().startsWith(QStringLiteral("Saved %1 (").arg(c.name))) << studio.status().toStdString();
        EXPECT_NEAR(testmedia::toneFrequency(folder_ / c.name), c.expectedHz, 20.0);
    }

    ExportStudio studio;
    StudioProject project = studio.model->project();
    // A sound-only file as the source must fail with a named error, and the destination must not
    // be created.
    project.sourceURL = voice;
    studio.model->setProject(project);
    studio.dialogs->answer = folder_ / "none.mp4";
    studio.model->exportSelectedClipHEVC();
    ASSERT_TRUE(studio.waitForExport());
    EXPECT_EQ(studio.status(), "Export error: No video track found");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "none.mp4"));
}

// A 3 s recording with a tone, and an episode of three one-second highlights over it; only the first
// has words.
StudioProject threeHighlights(const StudioProject& base, const std::filesystem::path& recording)
{
    // Starts from the base so fields not set here keep their values; the clean audio is dropped so
    // exports use the recording's own sound.
    StudioProject project = base;
    project.sourceURL = recording;
    project.cleanAudioURL.reset();
    project.durationSeconds = 3.0;
    project.hooks = {ViralHookClip(1, "First", 0.0, 1.0, 90, {}, {}, 1, {1}),
                     ViralHookClip(2, "Second", 1.0, 2.0, 80, {}, {}, 1, {1}),
                     ViralHookClip(3, "Third", 2.0, 3.0, 70, {}, {}, 1, {1})};
    project.cameraSegments = {CameraSwitchSegment{"SPEAKER_00", 1, "CAM 1", 0.0, 3.0, 3.0, ""}};
    // Both words fall inside the first highlight (0 to 1 s); the braces in "{world}" check that
    // caption text is written as given.
    project.words = {TranscriptWord{"hello", 0.2, 0.5}, TranscriptWord{"{world}", 0.5, 0.8}};
    return project;
}

TEST_F(ExportCommandsFileTest, ExportAllWritesEveryHighlightAndCountsTheFailures)
{
    const auto recording = folder_ / "episode.mp4";
    ASSERT_TRUE(testmedia::ffmpeg("-f lavfi -i color=c=gray:s=320x180:r=30:d=3 -f lavfi -i sine=frequency=440:duration=3 "
                                  "-c:v libx264 -preset ultrafast -c:a aac -shortest " + recording.string()));
    const auto clips = folder_ / "clips";
    std::filesystem::create_directories(clips);
    // A folder where the second clip should go makes that one clip fail.
    std::filesystem::create_directories(clips / "02-second-9x16.mp4");

    ExportStudio studio;
    studio.model->setProject(threeHighlights(studio.model->project(), recording));
    studio.dialogs->answer = clips;
    // Created before the export starts, so it catches every status line the batch emits.
    BatchLog log(studio);

    // Batch files are named by two-digit position, slugged title and "-9x16"; the folder already
    // sitting at "02-second-9x16.mp4" makes only that write fail, and the batch still goes on to
    // the third.
    studio.model->exportAllHighlights();
    EXPECT_TRUE(studio.model->isExporting());
    ASSERT_TRUE(studio.waitForExport());
    // The pair is (written, failed).
    EXPECT_EQ(log.tally, std::make_pair(2, 1));
    EXPECT_TRUE(log.statuses.contains(QStringLiteral("Exporting 2 of 3…"))) << log.statuses.join(" | ").toStdString();
    EXPECT_TRUE(studio.status().endsWith(QStringLiteral(": 2 written, 1 failed"))) << studio.status().toStdString();
    EXPECT_FALSE(studio.model->isExporting());

    // The clip is written 1080 pixels wide although the recording is only 320 wide.
    EXPECT_EQ(testmedia::streamOf(testmedia::probe(clips / "01-first-9x16.mp4"), "video").value("width", 0), 1080);
    EXPECT_TRUE(std::filesystem::is_regular_file(clips / "03-third-9x16.mp4"));
    // Subtitles beside the clip with words, in the clip's own times; none for a clip without words.
    EXPECT_EQ(readFile(clips / "01-first-9x16.srt"), "1\n00:00:00,200 --> 00:00:01,000\nhello {world}\n\n");
    // The first clip's caption ends at 00:00:01,000, the clip's end, rather than at 0.8 s where
    // "{world}" ends; the third clip has no words and so gets no subtitle file.
    EXPECT_FALSE(std::filesystem::exists(clips / "03-third-9x16.srt"));
}

TEST_F(ExportCommandsFileTest, FollowedClipShowsThePreviewsCameraAlsoAfterTheLastSegment)
{
    // A grey rising from black at the left edge to white at the right (video levels 16 to 235), so a
    // pixel's brightness tells which source column it shows.
    const auto recording = folder_ / "ramp.mp4";
    // Lossless coding (-qp 0) keeps the brightness exact; 16+X*219/W maps column 0 to 16 and the
    // right edge to 235.
    ASSERT_TRUE(testmedia::ffmpeg("-f lavfi -i color=c=black:s=640x360:r=30:d=3 -vf \"geq=lum='16+X*219/W':cb=128:cr=128\" "
                                  "-c:v libx264 -preset ultrafast -qp 0 -pix_fmt yuv420p " + recording.string()));
    ExportStudio studio;
    StudioProject project = threeHighlights(studio.model->project(), recording);
    // One highlight over the whole 3 s, so the clip runs on past the end of the last camera
    // segment at 1.5 s.
    project.hooks = {ViralHookClip(1, "Gap", 0.0, 3.0, 90, {}, {}, 1, {1})};
    project.words.clear();
    // Camera 1, camera 2 until 1.5 s, then no segment: the preview shows the first segment's camera
    // there, where the exporter used to keep the camera that spoke last.
    project.cameraSegments = {CameraSwitchSegment{"SPEAKER_00", 1, "CAM 1", 0.0, 0.3, 0.3, ""},
                              CameraSwitchSegment{"SPEAKER_01", 2, "CAM 2", 0.3, 1.5, 1.2, ""}};
    studio.model->setProject(project);
    // The job the export command makes, encoded at the fastest preset to keep the test cheap.
    const ClipExportJob job = makeClipExportJob(*studio.model, studio.model->selectedHook(), folder_ / "gap.mp4", true);
    // The job must follow speaker segments, or this test would not cover the camera choice at all.
    ASSERT_TRUE(job.finishing.followSegments.has_value());
    HevcEncoderSettings fastest;
    fastest.preset = "ultrafast";
    const auto receipt = VideoToolboxExporter::exportVerticalHEVC(*job.source, job.cleanAudio, job.startSeconds,
                                                                  job.endSeconds, job.cropCenterX, job.mode,
                                                                  job.destination, {}, fastest, job.finishing);
    ASSERT_TRUE(receipt.ok()) << receipt.error().message;

    // Where the crop has settled (over a second after a change of camera), the middle of the exported
    // picture shows the middle of the exporter's cut for the preview's crop centre at that time, to
    // within a few columns; the two speakers' cuts lie 140 columns apart.
    for (const double seconds : {0.1, 1.45, 2.9}) {
        SCOPED_TRACE(seconds);
        studio.model->setPlayheadSeconds(seconds);
        // The preview's crop centre at the playhead goes through the same layer planner for the
        // 640x360 source, giving the columns the exporter would cut; their midpoint is what the
        // output's centre should show.
        const auto cut = planExportLayers(CropFramingMode::single916, 640, 360, {}, studio.model->activeCropCenterX());
        ASSERT_EQ(cut.size(), 1u);
        const double previewColumn = cut[0].sourceRect.x + cut[0].sourceRect.width / 2.0;
        const testmedia::DecodedFrame frame(folder_ / "gap.mp4", seconds);
        ASSERT_TRUE(frame.valid());
        // (540, 960) is the centre of a 1080x1920 frame. The decoded red value runs 0 to 255
        // across the source width, so red × 640 / 255 recovers the source column: red 102 gives
        // column 256. The 16-column tolerance is far below the 140 columns between the speakers'
        // cuts.
        EXPECT_NEAR(frame.at(540, 960).red * 640.0 / 255.0, previewColumn, 16.0);
    }
}

TEST_F(ExportCommandsFileTest, CancelledExportKeepsTheEarlierFile)
{
    const auto recording = folder_ / "episode.mp4";
    // A 20 s recording makes the clip long enough that the cancel lands while encoding is still
    // running.
    ASSERT_TRUE(testmedia::ffmpeg("-f lavfi -i color=c=gray:s=640x360:r=30:d=20 -c:v libx264 -preset ultrafast " +
                                  recording.string()));
    ExportStudio studio;
    StudioProject project = threeHighlights(studio.model->project(), recording);
    project.hooks = {ViralHookClip(1, "Long", 0.0, 20.0, 90, {}, {}, 1, {1})};
    studio.model->setProject(project);
    const auto destination = folder_ / "kept.mp4";
    std::ofstream(destination) << "the earlier export";
    studio.dialogs->answer = destination;
    // Cancels at the first progress signal above zero, so the export stops early in the clip.
    QObject::connect(studio.model.get(), &StudioViewModel::exportProgressChanged, studio.model.get(), [&] {
        if (studio.model->exportProgress() > 0.0) {
            studio.model->cancelExport();
        }
    });

    studio.model->exportSelectedClipHEVC();
    ASSERT_TRUE(studio.waitForExport());
    EXPECT_EQ(studio.status(), QStringLiteral("Export cancelled"));
    EXPECT_EQ(readFile(destination), "the earlier export");
    // Exactly two entries, so no temporary or partial output is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 2)
        << "only the recording and the earlier export";
}

// Cancelled while writing the second of three highlights: the first stays written, the second
// stops within its clip without replacing the file already there, the third never starts, and
// nothing half-written is left.
TEST_F(ExportCommandsFileTest, CancelledBatchStopsInTheClipItWasWriting)
{
    const auto recording = folder_ / "episode.mp4";
    ASSERT_TRUE(testmedia::ffmpeg("-f lavfi -i color=c=gray:s=320x180:r=30:d=5 -f lavfi -i sine=frequency=440:duration=5 "
                                  "-c:v libx264 -preset ultrafast -c:a aac -shortest " + recording.string()));
    ExportStudio studio;
    StudioProject project = threeHighlights(studio.model->project(), recording);
    project.durationSeconds = 5.0;
    // The second is long, so it is still being written when the cancel arrives.
    project.hooks[1] = ViralHookClip(2, "Second", 1.0, 5.0, 80, {}, {}, 1, {1});
    studio.model->setProject(project);
    const auto clips = folder_ / "clips";
    std::filesystem::create_directories(clips);
    // Earlier files under the second and third names let the test prove the cancelled clip and the
    // never-started clip do not replace them.
    std::ofstream(clips / "02-second-9x16.mp4") << "the earlier second clip";
    std::ofstream(clips / "03-third-9x16.mp4") << "the earlier third clip";
    studio.dialogs->answer = clips;

    BatchLog log(studio);
    // A tenth of the way into the second clip.
    QObject::connect(studio.model.get(), &StudioViewModel::exportProgressChanged, studio.model.get(), [&] {
        // Batch progress spans all three clips, a third each: 1/3 means the first is done, and
        // 1.1/3 ≈ 0.367 is a tenth of the way into the second.
        if (studio.model->exportProgress() > 1.1 / 3.0) {
            studio.model->cancelExport();
        }
    });

    studio.model->exportAllHighlights();
    ASSERT_TRUE(studio.waitForExport());
    // Status and signal both report the first clip written and nothing failed; the cancelled clip
    // counts as neither.
    EXPECT_EQ(studio.status(), QStringLiteral("Export cancelled: 1 written, 0 failed"));
    EXPECT_EQ(log.tally, std::make_pair(1, 0));
    // "Exporting 3 of 3…" never appearing shows the third clip was not started.
    EXPECT_FALSE(log.statuses.contains(QStringLiteral("Exporting 3 of 3…"))) << log.statuses.join(" | ").toStdString();
    EXPECT_FALSE(studio.model->isExporting());
    EXPECT_DOUBLE_EQ(studio.model->exportProgress(), 0.0);

    // The first highlight, 0 to 1 s of a 30 fps recording, yields 30 frames.
    EXPECT_EQ(testmedia::streamOf(testmedia::probe(clips / "01-first-9x16.mp4"), "video").value("nb_read_frames", ""),
              "30");
    EXPECT_EQ(readFile(clips / "02-second-9x16.mp4"), "the earlier second clip");
    EXPECT_EQ(readFile(clips / "03-third-9x16.mp4"), "the earlier third clip");
    // Exactly these four names: the first clip with its captions and the two earlier files, with
    // no partial output anywhere.
    EXPECT_EQ(testmedia::fileNamesIn(clips), (std::set<std::string>{"01-first-9x16.mp4", "01-first-9x16.srt",
                                                                    "02-second-9x16.mp4", "03-third-9x16.mp4"}));
}

TEST_F(ExportCommandsFileTest, TimelinesKeepNtscRatesAndSaySoundOnlySourcesHaveNoVideo)
{
    ExportStudio studio;
    StudioProject project = studio.model->project();
    project.fps = 23.976;
    studio.model->setProject(project);
    studio.dialogs->answer = folder_ / "ntsc.xml";
    studio.model->exportXML(true);
    const std::string xmeml = readFile(folder_ / "ntsc.xml");
    // Premiere stores 23.976 as timebase 24 flagged NTSC. The 1127-frame duration is 47 s at
    // 24000/1001 fps (47 × 24000 / 1001 ≈ 1126.9, rounded), the same 47 s that 1410/30 gives
    // below.
    EXPECT_NE(xmeml.find("<duration>1127</duration>\n    <rate><timebase>24</timebase><ntsc>TRUE</ntsc></rate>"),
              std::string::npos)
        << xmeml;
    studio.dialogs->answer = folder_ / "ntsc.fcpxml";
    studio.model->exportXML(false);
    // FCPXML names the format 2398 and uses the exact 1001/24000 s frame duration rather than a
    // rounded one.
    EXPECT_NE(readFile(folder_ / "ntsc.fcpxml").find(R"(name="FFVideoFormat1080p2398" frameDuration="1001/24000s")"),
              std::string::npos);

    // A recording without pictures reports no frame rate: counted at 30 fps, and said to have no video.
    project.fps = 0.0;
    studio.model->setProject(project);
    studio.dialogs->answer = folder_ / "sound.fcpxml";
    studio.model->exportXML(false);
    const std::string fcpxml = readFile(folder_ / "sound.fcpxml");
    EXPECT_NE(fcpxml.find(R"(frameDuration="1/30s")"), std::string::npos);
    EXPECT_NE(fcpxml.find(R"(duration="1410/30s" hasVideo="0")"), std::string::npos) << fcpxml;
}

TEST_F(ExportCommandsFileTest, CaptionsAndTranscriptsOfTheSampleMatchTheGoldenFiles)
{
    // Golden files are read from the source tree, so any change in output format shows up as a
    // byte difference.
    const std::filesystem::path golden = std::filesystem::path(ORVANE_SOURCE_DIR) / "tests/interchange/golden";
    ExportStudio studio;
    const struct {
        const char* file;
        const char* golden;
        std::function<void(StudioViewModel&)> command;
        const char* status;
    } cases[] = {
        {"episode.srt", "sample-episode.srt", [](StudioViewModel& m) { m.exportCaptions(); }, "Saved episode.srt (9 captions)"},
        {"episode.VTT", "sample-episode.vtt", [](StudioViewModel& m) { m.exportCaptions(); }, "Saved episode.VTT (9 captions)"},
        {"words.txt", "sample-episode-transcript.txt", [](StudioViewModel& m) { m.exportTranscript(); },
         "Saved words.txt (5 speaker turns, 49 words)"},
        {"words.json", "sample-episode-transcript.json", [](StudioViewModel& m) { m.exportTranscript(); },
         "Saved words.json (5 speaker turns, 49 words)"},
    };
    // One studio serves all cases, so the suggested names accumulate across the four commands and
    // are checked together at the end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        studio.dialogs->answer = folder_ / c.file;
        // The written format follows the chosen file's extension without regard to case:
        // "episode.VTT" must match the VTT golden file.
        c.command(*studio.model);
        EXPECT_EQ(studio.status(), QString::fromUtf8(c.status));
        EXPECT_EQ(readFile(folder_ / c.file), readFile(golden / c.golden));
    }
    // Each command suggests one fixed default, .srt or .txt, whatever format is finally chosen.
    EXPECT_EQ(studio.dialogs->suggestedNames, QStringList({"orvane-captions.srt", "orvane-captions.srt",
                                                           "orvane-transcript.txt", "orvane-transcript.txt"}));
}

// A deleted word is marked in every episode text alike, or left out as if never said.
TEST_F(ExportCommandsFileTest, EpisodeTextsMarkOrLeaveOutTheDeletedWords)
{
    ExportStudio studio;
    const StudioProject sample = studio.model->project();
    StudioProject withoutWord = sample;
    // Word 3 is the one every variant changes; erasing it gives the text as if it had never been
    // said.
    withoutWord.words.erase(withoutWord.words.begin() + 3);
    StudioProject cut = sample;
    // The deletion is given by the word's own start and end times, so exactly that word is
    // removed.
    cut.deletedWords = {{sample.words[3].start, sample.words[3].end}};
    const auto write = [&](const StudioProject& project, const std::string& name) {
        studio.model->setProject(project);
        studio.dialogs->answer = folder_ / name;
        if (name.ends_with(".txt")) studio.model->exportTranscript();
        else studio.model->exportCaptions();
        return readFile(folder_ / name);
    };
    StudioProject bracketed = sample;
    // A marked deletion is expected to read exactly like the word wrapped in square brackets.
    bracketed.words[3].text = "[" + sample.words[3].text + "]";
    for (const char* extension : {".srt", ".vtt", ".txt"}) {
        SCOPED_TRACE(extension);
        // Each format is checked in both modes against a project that spells out the expected
        // result.
        studio.model->setRemovedWordsShown(DeletedWordsShown::marked);
        EXPECT_EQ(write(cut, std::string("marked") + extension), write(bracketed, std::string("bracketed") + extension));
        studio.model->setRemovedWordsShown(DeletedWordsShown::leftOut);
        EXPECT_EQ(write(cut, std::string("omitted") + extension), write(withoutWord, std::string("never") + extension));
    }
    write(cut, "counted.txt");
    // The mode is still leftOut from the last loop pass; the sample's 49 words less the one left
    // out give 48.
    EXPECT_EQ(studio.status(), "Saved counted.txt (5 speaker turns, 48 words)") << "the left-out word is not counted";
}

TEST_F(ExportCommandsFileTest, CaptionsOfBadWordsSayWhatWasLeftOut)
{
    ExportStudio studio;
    StudioProject project = studio.model->project();
    project.words = {};
    studio.model->setProject(project);
    studio.dialogs->answer = folder_ / "empty.srt";
    studio.model->exportCaptions();
    EXPECT_EQ(studio.status(), "Saved empty.srt (no captions: the transcript has no words)");
    EXPECT_EQ(readFile(folder_ / "empty.srt"), "");
    studio.dialogs->answer = folder_ / "empty.vtt";
    studio.model->exportCaptions();
    // SRT with no words is an empty file, while VTT still writes its header line.
    EXPECT_EQ(readFile(folder_ / "empty.vtt"), "WEBVTT\n");

    // "backwards" ends before it starts and "lost" has a NaN start, so both are skipped; the other
    // two words each become a caption.
    project.words = {{"fine", 1.0, 1.5},
                     {"backwards", 3.0, 2.0},
                     {"lost", std::numeric_limits<double>::quiet_NaN(), 4.0},
                     {"<b>&", 4.0, 4.5}};
    studio.model->setProject(project);
    studio.dialogs->answer = folder_ / "bad.vtt";
    studio.model->exportCaptions();
    EXPECT_EQ(studio.status(), "Saved bad.vtt (2 captions, 2 words with bad times skipped)");
    // Each caption here runs a full second from its word's start (1.0 to 2.0 for "fine", which
    // ends at 1.5), carries a Speaker A voice tag, and has <, > and & escaped.
    EXPECT_EQ(readFile(folder_ / "bad.vtt"), "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\n<v Speaker A>fine</v>\n"
                                             "\n00:00:04.000 --> 00:00:05.000\n<v Speaker A>&lt;b&gt;&amp;</v>\n");

    // A folder that cannot be written keeps the earlier file and says why.
    const auto locked = folder_ / "locked";
    std::filesystem::create_directories(locked);
    std::ofstream(locked / "kept.srt") << "earlier captions";
    // Owner read and execute only, so no file in the folder can be created or replaced.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    studio.dialogs->answer = locked / "kept.srt";
    studio.model->exportCaptions();
    // Checked after the attempt, and write permission is restored before asserting, so a failed
    // check never leaves the scratch folder locked.
    const bool writable = ::access(locked.c_str(), W_OK) == 0;  // root writes anyway
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    // When the process can write anyway, the failure checks are skipped.
    if (!writable) {
        EXPECT_TRUE(studio.status().startsWith("Caption write failed: ")) << studio.status().toStdString();
        EXPECT_EQ(readFile(locked / "kept.srt"), "earlier captions");
    }
    studio.dialogs->answer = folder_ / "missing" / "t.txt";
    studio.model->exportTranscript();
    EXPECT_TRUE(studio.status().startsWith("Transcript write failed: ")) << studio.status().toStdString();
}

TEST_F(ExportCommandsFileTest, PunchInTimelinesZoomTheSpeakerCameras)
{
    ExportStudio studio;
    studio.dialogs->answer = folder_ / "plain.fcpxml";
    studio.model->exportXML(false);
    EXPECT_EQ(readFile(folder_ / "plain.fcpxml").find("adjust-transform"), std::string::npos);

    studio.model->setPunchInCuts(true);
    studio.dialogs->answer = folder_ / "punch.fcpxml";
    studio.model->exportXML(false);
    const std::string fcpxml = readFile(folder_ / "punch.fcpxml");
    // Punch-in zooms each speaker camera two-fold, one shifted each way; the Premiere file gives
    // the offset as a horizontal centre instead.
    EXPECT_NE(fcpxml.find(R"(<adjust-transform position="56.8889 0" scale="2 2"/>)"), std::string::npos) << fcpxml;
    EXPECT_NE(fcpxml.find(R"(<adjust-transform position="-56.8889 0" scale="2 2"/>)"), std::string::npos);
    studio.dialogs->answer = folder_ / "punch.xml";
    studio.model->exportXML(true);
    EXPECT_NE(readFile(folder_ / "punch.xml").find("<horiz>0.32</horiz>"), std::string::npos);
}

// An episode recorded as several cameras: each file's own size and rate read from the file, each
// cut from its camera's file, the sound file under each cut, and a punch-in only on camera 1's face.
TEST_F(ExportCommandsFileTest, TimelinesOfCameraFilesTakeEachFileAsItIs)
{
    // The test needs the ffmpeg command to make its camera files.
    ORVANE_NEEDS_COMMANDS("ffmpeg");
    const std::filesystem::path wide = folder_ / "wide.mp4";
    const std::filesystem::path close = folder_ / "close.mp4";
    // Two camera files of different sizes and rates, 320x180 at 30 fps and 256x144 at 25 fps, so
    // the timeline must read each from its own file.
    ASSERT_TRUE(testmedia::ffmpeg("-f lavfi -i color=c=gray:s=320x180:r=30:d=4 -f lavfi -i sine=duration=4 -shortest " +
                                  testmedia::quoted(wide.string())));
    ASSERT_TRUE(testmedia::ffmpeg("-f lavfi -i color=c=red:s=256x144:r=25:d=4 -f lavfi -i sine=duration=4 -shortest " +
                                  testmedia::quoted(close.string())));
    ExportStudio studio;
    StudioProject project = studio.model->project();
    project.durationSeconds = 4.0;
    project.fps = 30.0;
    project.hooks.clear();
    project.words.clear();
    project.deletedWords.clear();
    // The first value of each source's pair moves that file against episode time: camera 2's cut
    // at 2 s starts 2.0 − 0.52 = 1.48 s into its file (37/25 s), and the mic's start runs 0.2 s
    // ahead of episode time (6/30 s at 0, 66/30 s at 2 s).
    project.sources = {{wide.string(), SourceKind::camera, {}, 1.0, 4.0},
                       {close.string(), SourceKind::camera, {0.52, 0.0}, 0.9, 3.48},
                       {(folder_ / "mic.wav").string(), SourceKind::sound, {-0.2, 0.0}, 0.9, 5.0}};
    project.cameraSegments = {{"SPEAKER_00", 1, "CAM 1 \u00B7 Speaker A", 0.0, 2.0, 2.0, ""},
                              {"SPEAKER_01", 2, "CAM 2 \u00B7 Speaker B", 2.0, 4.0, 2.0, ""}};
    // The face plan has a single entry, tying SPEAKER_00 to 1, which is why exactly one punch-in
    // is expected.
    project.faces = FacePlan{std::nullopt, {{1, {{0.0, 0.7, 0.5, 0.2}, {4.0, 0.7, 0.5, 0.2}}}},
                             {{"SPEAKER_00", 1}}, 16.0 / 9.0};
    studio.model->setProject(project);
    studio.model->setPunchInCuts(true);
    studio.dialogs->answer = folder_ / "files.fcpxml";
    studio.model->exportXML(false);
    const std::string fcpxml = readFile(folder_ / "files.fcpxml");
    // 60/30 s is 2 s on the 30 fps timeline; the mic's second offset, 222/150 s, is 1.48 s, which
    // is the close-up clip's own start time.
    for (const char* text : {R"(name="FFVideoFormat144p25" frameDuration="1/25s" width="256" height="144"/>)",
                             R"(name="FFVideoFormat180p30" frameDuration="1/30s" width="320" height="180"/>)",
                             R"x(<asset-clip name="CAM 2 · Speaker B (SPEAKER_01)" ref="r5" offset="60/30s" start="37/25s" duration="60/30s">)x",
                             // The sound file under each cut, from its own time there (the second
                             // placed in the close-up's own time, where the cut starts).
                             R"(<asset-clip name="mic.wav" ref="r6" lane="-1" offset="0/30s" start="6/30s" duration="60/30s"/>)",
                             R"(<asset-clip name="mic.wav" ref="r6" lane="-1" offset="222/150s" start="66/30s" duration="60/30s"/>)"}) {
        EXPECT_NE(fcpxml.find(text), std::string::npos) << text << "\n" << fcpxml;
    }
    // Camera 1 is zoomed onto speaker A's face; camera 2's file is speaker B's own shot.
    const std::size_t zoom = fcpxml.find("<adjust-transform");
    EXPECT_NE(zoom, std::string::npos);
    // Searching again from just past the first match finds nothing, so there is exactly one
    // punch-in, and it comes before camera 2's clip.
    EXPECT_EQ(fcpxml.find("<adjust-transform", zoom + 1), std::string::npos);
    EXPECT_LT(zoom, fcpxml.find("CAM 2 \u00B7 Speaker B"));
}

// With "Tighten" on, the timelines leave the filler out: a shorter sequence, the segment it was
// said in split in two.
TEST_F(ExportCommandsFileTest, TightenedTimelinesAreShorterAndCutMoreOften)
{
    ExportStudio studio;
    // Reads the sequence duration's numerator as a frame count, since stol stops at the following
    // "/"; -1 when no sequence is found makes the positive check fail.
    const auto sequenceFrames = [](const std::string& fcpxml) {
        const std::string key = "<sequence format=\"r1\" duration=\"";
        const std::size_t at = fcpxml.find(key);
        return at == std::string::npos ? -1L : std::stol(fcpxml.substr(at + key.size()));
    };
    const auto clips = [](const std::string& document, const std::string& element) {
        std::size_t count = 0;
        // Moving one character past each match counts every occurrence, overlapping ones included.
        for (std::size_t at = document.find(element); at != std::string::npos; at = document.find(element, at + 1)) {
            ++count;
        }
        return count;
    };
    // The sample's words run back to back; one of them becomes a filler.
    StudioProject episode = studio.model->project();
    ASSERT_EQ(episode.words[3].text, "the");
    // Renaming word 3 turns it into a filler while its timing stays the same.
    episode.words[3].text = "um,";
    studio.model->setProject(episode);
    studio.dialogs->answer = folder_ / "plain.fcpxml";
    studio.model->exportXML(false);
    // Tighten is switched on only after the plain export, so the two FCPXML files differ in that
    // setting alone.
    studio.model->setTightenCuts(true);
    studio.dialogs->answer = folder_ / "tight.fcpxml";
    studio.model->exportXML(false);
    studio.dialogs->answer = folder_ / "tight.xml";
    studio.model->exportXML(true);
    const std::string plain = readFile(folder_ / "plain.fcpxml");
    const std::string tight = readFile(folder_ / "tight.fcpxml");
    EXPECT_GT(sequenceFrames(tight), 0);
    // 12 frames on the 30 fps timeline is 0.4 s.
    EXPECT_EQ(sequenceFrames(tight), sequenceFrames(plain) - 12) << "the filler's 0.4 s";
    // Removing the filler from inside a segment splits it in two, one clip more than the plain
    // cut.
    EXPECT_EQ(clips(tight, "<asset-clip "), clips(plain, "<asset-clip ") + 1);
    // The Premiere file holds one video clip item per FCPXML asset clip.
    EXPECT_EQ(clips(readFile(folder_ / "tight.xml"), "<clipitem id=\"clipitem-v-"), clips(tight, "<asset-clip "));
}

} // namespace
} // namespace orvane
