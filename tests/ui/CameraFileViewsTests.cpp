// An episode recorded as three camera files, each a colour of its own that changes at a known
// moment of the file: the monitors and the vertical preview must show each file's own picture at
// the playhead, on its own clock, and nothing where a file has no picture.
#include "CameraMonitorFeed.h"
#include "CameraMonitorTile.h"
#include "CenterStageView.h"
#include "CropPreviewCoordinator.h"
#include "FixtureSet.h"
#include "HeadlessPreviewView.h"
#include "LiveCropPreview.h"
#include "StudioColors.h"
#include "Ui2TestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace orvane {
namespace {

using test::colourDistance;
using test::spinUntil;

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kMagenta = qRgb(255, 0, 255);

QRgb matte()
{
    return studioColor(StudioTheme::monitorMatte).rgb();
}

QRgb centreOf(const QImage& image)
{
    return image.pixel(image.width() / 2, image.height() / 2);
}

// At each playhead: what monitors 1 to 4 show and what the preview shows. Camera 2 starts 2.37 s
// into the episode (blue for its first second, then yellow); camera 3 started 1.12 s before it
// (green for two seconds, then magenta) and stops at 1.88 s; there is no camera 4.
struct Moment {
    double playhead;
    std::array<QRgb, 4> monitors;
    QRgb preview;
};

std::vector<Moment> moments()
{
    return {
        {1.0, {kRed, matte(), kMagenta, matte()}, kMagenta}, // camera 3 at 2.12 s of its file
        {2.1, {kRed, matte(), matte(), matte()}, kRed},      // camera 2 not started, camera 3 stopped
        {2.9, {kRed, kBlue, matte(), matte()}, kBlue},       // camera 2 at 0.53 s of its file
        {4.0, {kRed, kYellow, matte(), matte()}, kYellow},   // camera 2 at 1.63 s of its file
    };
}

class CameraFileEpisode : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::string encode = " -c:v libx264 -preset ultrafast -pix_fmt yuv420p";
        files_.ffmpeg("wide.mp4", "-f lavfi -i color=c=red:s=320x180:r=30:d=6" + encode);
        files_.ffmpeg("close1.mp4", "-f lavfi -i color=c=blue:s=320x180:r=30:d=1 -f lavfi -i color=c=yellow:s=320x180:r=30:d=3 "
                                    "-filter_complex \"[0][1]concat=n=2:v=1:a=0\"" + encode);
        files_.ffmpeg("close2.mp4", "-f lavfi -i color=c=green:s=320x180:r=30:d=2 -f lavfi -i color=c=magenta:s=320x180:r=30:d=1 "
                                    "-filter_complex \"[0][1]concat=n=2:v=1:a=0\"" + encode);
    }

    void SetUp() override { ORVANE_ASSERT_READY(files_.readiness()); }

    static StudioProject episode()
    {
        StudioProject project =
            test::projectWith({test::segmentOf(3, 0.0, 1.8), test::segmentOf(1, 1.8, 2.5), test::segmentOf(2, 2.5, 6.0)}, 6.0);
        project.sourceURL = files_.path("wide.mp4");
        project.sources = {{files_.path("wide.mp4").string(), SourceKind::camera, {0.0, 0.0}, 1.0, 6.0},
                           {files_.path("close1.mp4").string(), SourceKind::camera, {2.37, 0.0}, 0.9, 4.0},
                           {files_.path("close2.mp4").string(), SourceKind::camera, {-1.12, 0.0}, 0.9, 3.0}};
        // Camera 1's speaker was seen on the right of the wide picture.
        project.faces = FacePlan{std::nullopt,
                                 {{5, {{2.0, 0.75, 0.5, 0.3}}}},
                                 {{"SPEAKER_01", 5, 0.9}, {"SPEAKER_02", std::nullopt, 0.0}},
                                 16.0 / 9.0};
        return project;
    }

    QRgb tileCentre(CenterStageView& stage, std::size_t index) { return centreOf(stage.monitors()[index]->grab().toImage()); }

    static inline testsupport::FixtureSet files_;
    test::UiStudio studio;
};

TEST_F(CameraFileEpisode, MonitorsAndPreviewFollowThePlayheadOnEachFilesClock)
{
    CenterStageView stage(studio.model);
    stage.resize(1000, 640);
    studio.model.setProject(episode());
    studio.model.attachPlayer(files_.path("wide.mp4"), std::nullopt);
    ASSERT_TRUE(studio.model.showsCameraFiles());
    // Camera 1 is the player's own picture; the others are decoded beside it.
    EXPECT_EQ(studio.model.cameraOutput(1), studio.model.videoOutput());
    EXPECT_EQ(studio.model.cameraOutput(4), nullptr);
    QImage red(320, 180, QImage::Format_ARGB32);
    red.fill(kRed);
    studio.fakes.players->taps.back()->pushFrame(red);

    for (const Moment& moment : moments()) {
        SCOPED_TRACE(moment.playhead);
        studio.model.setPlayheadSeconds(moment.playhead);
        const bool shown = spinUntil(
            [&] {
                for (std::size_t i = 0; i < 4; ++i)
                    if (colourDistance(tileCentre(stage, i), moment.monitors[i]) > 40)
                        return false;
                return true;
            },
            10000);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_LE(colourDistance(tileCentre(stage, i), moment.monitors[i]), 40) << "monitor " << i + 1;
        EXPECT_TRUE(shown);

        CropPreviewCoordinator preview;
        preview.update(cropPreviewInputs(studio.model));
        EXPECT_LE(colourDistance(centreOf(preview.currentFrame()), moment.preview), 40);
    }
}

TEST_F(CameraFileEpisode, PreviewCutsCameraOneOnItsSpeakersFaceAndOtherFilesFromTheirMiddle)
{
    studio.model.setProject(episode());
    studio.model.attachPlayer(files_.path("wide.mp4"), std::nullopt);

    studio.model.setPlayheadSeconds(2.1); // camera 1, whose speaker has a face
    CropPreviewInputs inputs = cropPreviewInputs(studio.model);
    EXPECT_EQ(inputs.activeCamera, 1);
    ASSERT_TRUE(inputs.aim.has_value());
    EXPECT_GT(inputs.aim->centerX, 0.6f);

    studio.model.setPlayheadSeconds(2.9); // camera 2's file: no face is known in its picture
    inputs = cropPreviewInputs(studio.model);
    EXPECT_EQ(inputs.activeCamera, 2);
    EXPECT_FALSE(inputs.aim.has_value());
    EXPECT_EQ(inputs.seatCenterX, 0.5f);
    EXPECT_EQ(inputs.videoOutput, studio.model.cameraOutput(2));

    // Locked to camera 3 after its file stopped: no picture rather than its last one.
    studio.model.setEnableSortformer(false);
    studio.model.selectCamera(3);
    EXPECT_EQ(cropPreviewInputs(studio.model).videoOutput, nullptr);

    // One file: the preview reads the player's picture and aims by the seats as before.
    StudioProject oneFile = episode();
    oneFile.sources.resize(1);
    studio.model.setProject(oneFile);
    EXPECT_FALSE(studio.model.showsCameraFiles());
    inputs = cropPreviewInputs(studio.model);
    EXPECT_EQ(inputs.videoOutput, studio.model.videoOutput());
    EXPECT_FALSE(inputs.seatCenterX.has_value());
}

// Renders run no event loop: every file, camera 1's too, is decoded and waited for.
TEST_F(CameraFileEpisode, HeadlessRendersShowEachFilesPicture)
{
    studio.model.setIsHeadlessSnapshot(true);
    CenterStageView stage(studio.model);
    stage.resize(1000, 640);
    HeadlessPreviewView preview(studio.model);
    preview.resize(270, 480);
    studio.model.setProject(episode());
    studio.model.attachPlayer(files_.path("wide.mp4"), std::nullopt);
    EXPECT_NE(studio.model.cameraOutput(1), studio.model.videoOutput());

    for (const Moment& moment : moments()) {
        SCOPED_TRACE(moment.playhead);
        studio.model.setPlayheadSeconds(moment.playhead);
        studio.model.waitForCameraPictures();
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_LE(colourDistance(tileCentre(stage, i), moment.monitors[i]), 40) << "monitor " << i + 1;
        EXPECT_LE(colourDistance(centreOf(preview.grab().toImage()), moment.preview), 40);
    }
}

} // namespace
} // namespace orvane
