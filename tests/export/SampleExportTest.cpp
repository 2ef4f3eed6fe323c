/*
 * Checks that the still composer picks a still for each camera number and lays the stills into the
 * 1080 x 1920 portrait frame for each framing mode, and that the sample vertical HEVC export
 * writes a three-second 30 fps file for each mode. bandDifference rebuilds what a band should show
 * by aspect-filling a still, then compares it with the composed frame on a sparse grid.
 * isBackground matches the composer's fill colour exactly. The export suite runs once per framing
 * mode, uses modeName for the test names, and needs ffprobe.
 */
#include "ExportTestMedia.h"
#include "SampleStillComposer.h"
#include "SkipOutsideCi.h"
#include "VideoToolboxExporter.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

extern "C" {
#include <libavutil/log.h>
}

namespace orvane {
namespace {

using namespace testmedia;

// Mean difference per channel between a band of the composed frame and `still` aspect-filled into
// a 1080 x 958 band, sampled on a grid.
double bandDifference(const QImage& frame, int bandTop, const QImage& still)
{
    // The scale is the larger of the two fits, so the still covers the whole band. For a 1920 x
    // 1080 still: max(0.5625, 0.887) gives 0.887, so it is drawn at 1703 x 958 and the crop starts
    // 311 columns in.
    const double s = std::max(1080.0 / still.width(), 958.0 / still.height());
    const QSize drawn(static_cast<int>(std::lround(still.width() * s)), static_cast<int>(std::lround(still.height() * s)));
    const QImage expected = still.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .copy((drawn.width() - 1080) / 2, (drawn.height() - 958) / 2, 1080, 958);
    double total = 0.0;
    int samples = 0;
    // This grid gives 25 rows by 26 columns. Each point adds three channel samples, so the result
    // is a mean difference per channel on a 0 to 255 scale.
    for (int y = 20; y < 940; y += 37) {
        for (int x = 20; x < 1060; x += 41) {
            const QColor a = frame.pixelColor(x, bandTop + y);
            const QColor b = expected.pixelColor(x, y);
            total += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            samples += 3;
        }
    }
    return total / samples;
}

bool isBackground(const QColor& c) { return c.red() == 10 && c.green() == 11 && c.blue() == 14; }

TEST(SampleStillComposerTest, StillsFollowTheCameraAndFillTheirBands)
{
    EXPECT_EQ(sampleStillResource(1), ":/stills/StudioCam1.png");
    EXPECT_EQ(sampleStillResource(3), ":/stills/StudioCam3.png");
    EXPECT_EQ(sampleStillResource(4), ":/stills/StudioCam4.png");
    // Zero and negative camera numbers fall back to the same still as camera 4.
    EXPECT_EQ(sampleStillResource(0), ":/stills/StudioCam4.png");
    EXPECT_EQ(sampleStillResource(-2), ":/stills/StudioCam4.png");

    const QImage cam1(sampleStillResource(1));
    const QImage cam2(sampleStillResource(2));
    ASSERT_EQ(cam1.size(), QSize(1920, 1080));
    ASSERT_EQ(cam2.size(), QSize(1920, 1080));

    // Camera 2 active in split: its still above, camera 1's below, background in the gap.
    const QImage split = composeSampleFrame(CropFramingMode::split2Up, cam2, cam1);
    ASSERT_EQ(split.size(), QSize(1080, 1920));
    EXPECT_LT(bandDifference(split, 0, cam2), 6.0);
    EXPECT_GT(bandDifference(split, 0, cam1), 15.0);
    EXPECT_LT(bandDifference(split, 962, cam1), 6.0);
    // Rows 959 and 961 lie in the four-row gap. The upper band covers rows 0 to 957 and the lower
    // band starts at row 962.
    EXPECT_TRUE(isBackground(split.pixelColor(540, 959)));
    EXPECT_TRUE(isBackground(split.pixelColor(540, 961)));

    // Wide: full width, 607.5 rows centred (656.25 to 1263.75), background above and below.
    const QImage wide = composeSampleFrame(CropFramingMode::wide, cam1, cam2);
    EXPECT_TRUE(isBackground(wide.pixelColor(540, 650)));
    EXPECT_FALSE(isBackground(wide.pixelColor(540, 660)));
    EXPECT_FALSE(isBackground(wide.pixelColor(540, 1260)));
    EXPECT_TRUE(isBackground(wide.pixelColor(540, 1270)));

    // Single: the still covers the whole frame.
    const QImage single = composeSampleFrame(CropFramingMode::single916, cam1, cam2);
    EXPECT_FALSE(isBackground(single.pixelColor(0, 0)));
    EXPECT_FALSE(isBackground(single.pixelColor(1079, 1919)));
}

std::string modeName(CropFramingMode mode)
{
    switch (mode) {
    case CropFramingMode::single916:
        return "single916";
    case CropFramingMode::split2Up:
        return "split2Up";
    case CropFramingMode::wide:
        return "wide";
    }
    return "unknown";
}

class SampleExportTest : public ::testing::TestWithParam<CropFramingMode> {};

TEST_P(SampleExportTest, WritesThreeSecondsOfPortraitHevcAtThirtyFps)
{
    ORVANE_NEEDS_COMMANDS("ffprobe");
    av_log_set_level(AV_LOG_ERROR);
    // The mode's integer value goes into the folder name, so each parameterised run writes to its
    // own file.
    const auto folder = scratchFolder("sample-export-" + std::to_string(static_cast<int>(GetParam())));
    const auto destination = folder / "sample.mp4";
    HevcEncoderSettings settings = defaultSampleEncoderSettings();
    settings.preset = "ultrafast";
    const auto receipt = VideoToolboxExporter::exportSampleVerticalHEVC(GetParam(), 2, destination, {}, settings);
    ASSERT_TRUE(receipt.ok()) << receipt.error().message;
    EXPECT_DOUBLE_EQ(receipt->durationSeconds, 3.0);
    // Three seconds at 30 fps gives 90 frames, so the achieved rate should be 90 divided by the
    // measured time.
    EXPECT_NEAR(receipt->fpsAchieved, 90.0 / receipt->elapsedSeconds, 1e-6);
    // The receipt's byte count must match the size of the file on disk.
    EXPECT_EQ(receipt->bytesWritten, static_cast<std::int64_t>(std::filesystem::file_size(destination)));

    // The "90" here is the expected frame count, given as a string, alongside 30 fps and a 3 s
    // duration.
    expectVerticalHevc(probe(destination), "90", 30.0, 3.0);
}

// The lambda names each instance after its mode, so a failure shows which framing broke.
INSTANTIATE_TEST_SUITE_P(EveryMode, SampleExportTest,
                         ::testing::Values(CropFramingMode::single916, CropFramingMode::split2Up, CropFramingMode::wide),
                         [](const auto& info) { return modeName(info.param); });

} // namespace
} // namespace orvane
