// What the workspace shows once a recording is open: its pictures in the monitors and highlight
// cards, its sound in the meter and waveforms, and the figures measured on this machine.
#include "ExportTestMedia.h"
#include "AnalogVUMeterView.h"
#include "CameraMonitorFeed.h"
#include "CameraMonitorTile.h"
#include "CenterStageView.h"
#include "DetailsFiguresBox.h"
#include "HighlightThumbnails.h"
#include "InspectorColumn.h"
#include "MeasuredWaveform.h"
#include "ProcessorName.h"
#include "RecordingFrameReader.h"
#include "RecordingSound.h"
#include "StudioBackdrop.h"
#include "StudioButton.h"
#include "SupportSheetView.h"
#include "TrackPortraits.h"
#include "VuMeterMath.h"
#include "Ui2TestSupport.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

namespace fs = std::filesystem;

using test::colourDistance;
using test::spinUntil;

// Speaker one (red) sits left, speaker two (blue) right, for one second; then the picture turns
// green. Sound: a tone at -18 dBFS RMS for that second, then silence.
fs::path twoSpeakerClip(const fs::path& folder)
{
    const fs::path file = folder / "episode.mp4";
    const bool made = testmedia::ffmpeg(
        "-f lavfi -i color=c=red:s=640x360:r=30:d=1 -f lavfi -i color=c=blue:s=320x360:r=30:d=1 "
        "-f lavfi -i color=c=green:s=640x360:r=30:d=1 "
        "-f lavfi -i \"sine=f=440:r=48000:d=2,volume='1.4243*lt(t,1)':eval=frame\" "
        "-filter_complex \"[0][1]overlay=x=320[a];[a][2]concat=n=2:v=1:a=0[v]\" -map \"[v]\" -map 3 "
        "-c:v libx264 -pix_fmt yuv420p -c:a pcm_s16le -f mov \"" + file.string() + "\"");
    return made ? file : fs::path();
}

StudioProject recordingProject(const fs::path& file)
{
    StudioProject project = test::projectWith({test::segmentOf(1, 0, 1), test::segmentOf(2, 1, 2)}, 2.0);
    project.sourceURL = file;
    ViralHookClip first;
    first.rank = 1;
    first.title = "Opening";
    first.start = 0.5;
    first.end = 1.4;
    first.duration = 0.9;
    first.speakers = {1};
    ViralHookClip second = first;
    second.rank = 2;
    second.title = "Turn";
    second.start = 1.5;
    second.end = 2.0;
    second.duration = 0.5;
    project.hooks = {first, second};
    return project;
}

struct RecordingStudio : ::testing::Test {
    void SetUp() override
    {
        clip = twoSpeakerClip(testmedia::scratchFolder("recording-views"));
        ASSERT_FALSE(clip.empty()) << "the ffmpeg tool could not make the test clip";
    }
    test::UiStudio studio;
    fs::path clip;
};

TEST_F(RecordingStudio, MonitorsShowEachCamerasCutOfTheDecodedFrame)
{
    CenterStageView stage(studio.model);
    stage.resize(1000, 640);
    CameraMonitorFeed& feed = stage.monitorFeed();
    EXPECT_FALSE(feed.showsRecording()); // the sample keeps its stills

    studio.model.setProject(recordingProject(clip));
    studio.model.attachPlayer(clip, std::nullopt);
    ASSERT_TRUE(feed.showsRecording());
    FakeFrameTap& tap = *studio.fakes.players->taps.back();

    const auto tileCentre = [&](std::size_t index) {
        const QImage shown = stage.monitors()[index]->grab().toImage();
        return shown.pixel(shown.width() / 2, shown.height() / 2);
    };
    const auto expectedCentre = [&](const QImage& picture, std::size_t index) {
        const QSize face = stage.monitors()[index]->size() - QSize(2, 2);
        const QImage cut = CameraMonitorFeed::cameraShot(picture, static_cast<std::int64_t>(index + 1), face);
        return cut.pixel(cut.width() / 2, cut.height() / 2);
    };
    // Every monitor's cut made at its size, after whatever change came before.
    const auto waitForShots = [&] {
        QSignalSpy made(&feed, &CameraMonitorFeed::shotsChanged);
        for (std::size_t i = 0; i < 4; ++i)
            stage.monitors()[i]->grab();
        return spinUntil([&] {
            if (made.isEmpty())
                return false;
            for (std::size_t i = 0; i < 4; ++i) {
                const QSize face = stage.monitors()[i]->size() - QSize(2, 2);
                if (feed.shot(static_cast<std::int64_t>(i + 1), face).size() != face)
                    return false;
            }
            return true;
        });
    };

    // Before the first frame: the backdrop, cut the same way, not the sample's people.
    ASSERT_TRUE(waitForShots());
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_LE(colourDistance(tileCentre(i), expectedCentre(studioBackdropImage(), i)), 12) << "camera " << i + 1;

    auto reader = RecordingFrameReader::open(clip);
    ASSERT_TRUE(reader);
    const auto decoded = reader->frameAt(0.5, QSize(640, 360));
    ASSERT_TRUE(decoded);
    tap.pushFrame(*decoded);
    ASSERT_TRUE(waitForShots());
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    EXPECT_LE(colourDistance(tileCentre(0), red), 40);  // speaker one, left
    EXPECT_LE(colourDistance(tileCentre(1), blue), 40); // speaker two, right
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_LE(colourDistance(tileCentre(i), expectedCentre(*decoded, i)), 12) << "camera " << i + 1;
    // The wide camera shows the whole room: both speakers.
    const QImage wide = stage.monitors()[3]->grab().toImage();
    EXPECT_LE(colourDistance(wide.pixel(wide.width() / 4, wide.height() / 2), red), 40);
    EXPECT_LE(colourDistance(wide.pixel(wide.width() * 3 / 4, wide.height() / 2), blue), 40);
}

TEST_F(RecordingStudio, HighlightThumbnailsAreTheRecordingAtEachStart)
{
    HighlightThumbnails thumbnails(studio.model);
    EXPECT_TRUE(thumbnails.pictureAt(0.5).isNull()); // the sample keeps its stills
    studio.model.setProject(recordingProject(clip));
    thumbnails.waitForPictures();
    const QImage opening = thumbnails.pictureAt(0.5);
    const QImage turn = thumbnails.pictureAt(1.5);
    ASSERT_FALSE(opening.isNull());
    ASSERT_FALSE(turn.isNull());
    EXPECT_LE(colourDistance(opening.pixel(opening.width() / 4, opening.height() / 2), qRgb(255, 0, 0)), 40);
    EXPECT_LE(colourDistance(turn.pixel(turn.width() / 2, turn.height() / 2), qRgb(0, 128, 0)), 40);
}

// Camera 1's voice was seen on the right (blue), away from its seat on the left; camera 2's voice
// has no face, so its track shows camera 2's close shot while it speaks (the green second).
TEST_F(RecordingStudio, TrackPortraitsShowEachSpeakersOwnFaceElseTheirCamerasShot)
{
    TrackPortraits portraits(studio.model);
    EXPECT_TRUE(portraits.portrait(1).isNull()); // the sample keeps its stills

    StudioProject project = recordingProject(clip);
    project.faces = FacePlan{std::nullopt,
                             {{5, {{0.5, 0.75, 0.5, 0.3}}}},
                             {{"SPEAKER_01", 5, 0.9}, {"SPEAKER_02", std::nullopt, 0.0}},
                             16.0 / 9.0};
    studio.model.setProject(project);
    portraits.waitForPictures();
    const QImage face = portraits.portrait(1);
    const QImage shot = portraits.portrait(2);
    ASSERT_FALSE(face.isNull());
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(face.size(), QSize(TrackPortraits::kSidePx, TrackPortraits::kSidePx));
    EXPECT_LE(colourDistance(face.pixel(face.width() / 2, face.height() / 2), qRgb(0, 0, 255)), 40);
    EXPECT_LE(colourDistance(shot.pixel(shot.width() / 2, shot.height() / 2), qRgb(0, 128, 0)), 40);

    // Without faces, camera 1's close shot of its seat on the left.
    project.faces.reset();
    studio.model.setProject(project);
    portraits.waitForPictures();
    const QImage seat = portraits.portrait(1);
    ASSERT_FALSE(seat.isNull());
    EXPECT_LE(colourDistance(seat.pixel(seat.width() / 2, seat.height() / 2), qRgb(255, 0, 0)), 40);
}

TEST_F(RecordingStudio, NeedleReadsTheMonitoredSoundAtThePlayhead)
{
    InspectorColumn column(studio.model);
    studio.model.setPlayheadSeconds(0.9);
    const double sampleLevel = column.meter().level(); // the sample's drawn swing
    EXPECT_NEAR(sampleLevel, vuNeedleLevel(0.9, true), 1e-9);

    studio.model.setProject(recordingProject(clip));
    studio.model.attachPlayer(clip, std::nullopt);
    RecordingSound::of(studio.model).waitForMeasurements();
    studio.model.setPlayheadSeconds(0.9);
    EXPECT_NEAR(column.meter().level(), 0.75, 0.02); // -18 dBFS reads 0 VU
    studio.model.setPlayheadSeconds(1.9);
    EXPECT_LE(column.meter().level(), 0.0); // silence rests the needle

    // With the cleaned voice routed, the needle follows it: here it is silent throughout.
    const fs::path clean = clip.parent_path() / "clean.wav";
    ASSERT_TRUE(testmedia::ffmpeg("-f lavfi -i anullsrc=r=48000:cl=mono -t 2 \"" + clean.string() + "\""));
    StudioProject withClean = studio.model.project();
    withClean.cleanAudioURL = clean;
    studio.model.setProject(withClean);
    studio.model.attachPlayer(clip, clean);
    RecordingSound::of(studio.model).waitForMeasurements();
    studio.model.setPlayheadSeconds(0.9);
    EXPECT_LE(column.meter().level(), 0.0);
    studio.model.setAudioMode(AudioAuditMode::original);
    EXPECT_NEAR(column.meter().level(), 0.75, 0.02);
}

TEST(MeasuredWaveform, ToneIsLoudSilenceAndOtherSpeakersAreQuiet)
{
    SoundLevels levels;
    levels.windowSeconds = 0.01;
    levels.rms.assign(100, 0.2f);  // one second of tone
    levels.rms.resize(200, 0.0f);  // then one of silence
    const double canvasHeight = 50;
    const double fullBar = canvasHeight - 10;
    const auto barAt = [](const std::vector<WaveformBar>& bars, double seconds) {
        return bars.at(static_cast<std::size_t>(seconds / 2.0 * static_cast<double>(bars.size())));
    };

    const auto whole = measuredWaveformBars(400, canvasHeight, 2.0, {test::segmentOf(1, 0, 2)}, levels, 0.2, true);
    ASSERT_EQ(whole.size(), 100u);
    EXPECT_NEAR(barAt(whole, 0.5).height, fullBar, 1e-9);
    EXPECT_NEAR(barAt(whole, 1.5).height, fullBar * 0.14, 1e-9); // the live floor
    EXPECT_TRUE(barAt(whole, 1.5).live);

    // The mixed track of one microphone is masked outside the speaker's span...
    const auto masked = measuredWaveformBars(400, canvasHeight, 2.0, {test::segmentOf(1, 1, 2)}, levels, 0.2, true);
    EXPECT_FALSE(barAt(masked, 0.5).live);
    EXPECT_NEAR(barAt(masked, 0.5).height, std::max(fullBar * 0.05, 3.0), 1e-9);
    // ...while a microphone of its own shows its sound everywhere.
    const auto own = measuredWaveformBars(400, canvasHeight, 2.0, {test::segmentOf(1, 1, 2)}, levels, 0.2, false);
    EXPECT_NEAR(barAt(own, 0.5).height, fullBar, 1e-9);
    // 20 dB down is halfway up the 40 dB scale.
    levels.rms[50] = 0.02f;
    const auto quieter = measuredWaveformBars(20000, canvasHeight, 2.0, {test::segmentOf(1, 0, 2)}, levels, 0.2, true);
    EXPECT_NEAR(barAt(quieter, 0.505).height, fullBar * 0.5, 0.5);
}

TEST_F(RecordingStudio, DetailsShowTheMeasuredExportRateAndThisProcessor)
{
    DetailsFiguresBox box(studio.model);
    ASSERT_EQ(box.rows().size(), 5u); // the sample's own five figures
    EXPECT_EQ(box.rows()[4].value, QStringLiteral("468 fps hardware"));

    studio.model.setProject(recordingProject(clip));
    auto rows = box.rows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[4].value, QStringLiteral("not measured yet"));
    EXPECT_EQ(rows[5].title, QStringLiteral("Processor"));
    EXPECT_EQ(rows[5].value.toStdString(), thisMachineProcessorName());
    EXPECT_FALSE(thisMachineProcessorName().empty());

    // A real export of the selected highlight; its receipt's rate reaches the sheet.
    studio.fakes.dialogs->saveAnswer = clip.parent_path() / "clip.mp4";
    studio.model.setSelectedHookRank(2);
    studio.model.exportSelectedClipHEVC();
    ASSERT_TRUE(spinUntil([&] { return !studio.model.isProcessing(); }, 300000));
    ASSERT_TRUE(studio.model.lastExportFps().has_value()) << studio.model.statusMessage().value_or(QString()).toStdString();
    const QString measured = QString::asprintf("%.0f fps", *studio.model.lastExportFps());
    EXPECT_EQ(box.rows()[4].value, measured + QStringLiteral(" measured"));
    EXPECT_TRUE(studio.model.statusMessage()->contains(measured)) << studio.model.statusMessage()->toStdString();
}

TEST(ProcessorName, ReadsTheModelNameOfEitherFamily)
{
    const char* const cases[][2] = {
        {"processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD Ryzen 7  5800X 8-Core Processor\n",
         "AMD Ryzen 7 5800X 8-Core Processor"},
        {"processor\t: 0\nBogoMIPS\t: 108.00\n\nHardware\t: BCM2835\nModel\t: Raspberry Pi 4\n", "BCM2835"},
        {"processor\t: 0\nBogoMIPS\t: 48.00\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(processorModelName(c[0]), c[1]);
}

TEST(SupportSheet, WithoutAMailProgramTheNoteIsSavedAndTheAddressGiven)
{
    test::UiStudio studio;
    studio.fakes.urlOpener->hasMailProgram = false;
    SupportSheetView sheet(studio.model);
    sheet.noteEdit().setPlainText(QStringLiteral("Waveform looks flat"));
    sheet.show();
    QTest::mouseClick(&sheet.sendButton(), Qt::LeftButton);
    EXPECT_EQ(sheet.confirmationText(),
              QStringLiteral("Saved to support-notes.log \u00B7 no mail program found, write to support@orvane.app"));
    EXPECT_TRUE(sheet.noteEdit().toPlainText().isEmpty());
}

} // namespace
} // namespace orvane
