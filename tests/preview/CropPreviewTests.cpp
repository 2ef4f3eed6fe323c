/*
 * Tests the crop preview from its pure parts up to the drawn picture: the generated studio
 * backdrop, the uniform byte block, the coordinator's frame and spring handling, the per-mode
 * layout rectangles and the QPainter fallback. The last two tests draw the same inputs through the
 * OpenGL view and through the painter, each with a coordinator of its own. They require the two
 * pictures to differ only by a small mean per channel. The first uses a synthetic pattern frame,
 * the second frames a media player decoded from a generated file. Both GL tests go through
 * ORVANE_SKIP_OUTSIDE_CI when no OpenGL context can be made.
 */
#include "CropPreviewCoordinator.h"
#include "CropPreviewGLView.h"
#include "CropPreviewLayout.h"
#include "CropPreviewPainter.h"
#include "CropPreviewWidget.h"
#include "CropUniforms.h"
#include "StudioBackdrop.h"
#include "ExportTestMedia.h"
#include "FakeMediaPlayer.h"
#include "FixtureSet.h"
#include "QtFrameTap.h"

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMediaPlayer>
#include <QPainter>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstdio>
#include <string>

namespace orvane {
namespace {

// An opaque single-colour frame, 1920 × 1080 unless told otherwise, used to check which frame the
// coordinator holds.
QImage solidFrame(QColor color, int width = 1920, int height = 1080)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Spells the uniform block as lowercase hex with a space after every fourth byte except the last,
// matching the layout of the expected strings.
std::string hexOf(const std::array<std::uint8_t, kCropUniformsByteCount>& bytes)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
        if (i % 4 == 3 && i + 1 < bytes.size())
            text += ' ';
    }
    return text;
}

TEST(StudioBackdrop, PixelsAtTheSpotsAndCorners)
{
    struct Case {
        int x, y;
        int red, green, blue;
    };
    const Case cases[] = {
        {218, 151, 70, 62, 61}, // centre of the left speaker's glow
        {0, 0, 30, 29, 36},
        {639, 359, 16, 17, 21},
    };
    const std::vector<std::uint8_t> bgra = studioBackdropBgraBytes();
    const QImage image = studioBackdropImage();
    // The BGRA buffer is 640 × 360 pixels at 4 bytes each, giving a row stride of 2560 bytes.
    ASSERT_EQ(bgra.size(), std::size_t{2560 * 360});
    ASSERT_EQ(image.size(), QSize(640, 360));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const BackdropPixel pixel = studioBackdropPixel(c.x, c.y);
        EXPECT_EQ(pixel.red, c.red);
        EXPECT_EQ(pixel.green, c.green);
        EXPECT_EQ(pixel.blue, c.blue);
        EXPECT_EQ(pixel.alpha, 255);
        // Byte offset of the pixel is row × 2560 plus column × 4. For example, (639, 359) starts
        // at 919040 + 2556 = 921596, the buffer's last four bytes.
        const std::size_t at = static_cast<std::size_t>(c.y) * 2560 + static_cast<std::size_t>(c.x) * 4;
        // Bytes run blue, green, red, alpha, the reverse of the order BackdropPixel reports its
        // colour channels in.
        EXPECT_EQ(bgra[at], c.blue);
        EXPECT_EQ(bgra[at + 1], c.green);
        EXPECT_EQ(bgra[at + 2], c.red);
        EXPECT_EQ(bgra[at + 3], 255);
        EXPECT_EQ(image.pixel(c.x, c.y), qRgba(c.red, c.green, c.blue, 255));
    }
}

TEST(CropUniforms, LittleEndianBlockPerMode)
{
    struct Case {
        CropFramingMode mode;
        float centre;
        std::int64_t camera;
        bool reticle;
        double time;
        const char* bytes;
    };
    // The expected blocks are fixed byte strings, so any change of field order, width or byte
    // order in cropUniformBytes shows up here.
    const Case cases[] = {
        {CropFramingMode::single916, 0.34f, 1, true, 24.4,
         "f6283a3e 00000000 0000a23e 0000803f 00000000 c3f5283f 0000803f 3333c341"},
        {CropFramingMode::split2Up, 0.66f, 2, false, 3.5,
         "c375003f 00000000 0000a23e 0000803f 0000803f 7b14ae3e 00000000 00006040"},
        {CropFramingMode::wide, 0.5f, 3, true, 0.0,
         "0000af3e 00000000 0000a23e 0000803f 00000040 7b14ae3e 0000803f 00000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // Every case crops a 1920 × 1080 frame; only the centre, mode, camera, reticle flag and
        // time vary.
        const CropWindow window = previewCropWindow(1920, 1080, c.centre);
        const CropUniforms uniforms = makeCropUniforms(window, c.mode, c.camera, c.reticle, c.time);
        EXPECT_EQ(hexOf(cropUniformBytes(uniforms)), c.bytes);
    }
}

class CropPreviewCoordinatorTest : public testing::Test {
protected:
    CropPreviewInputs inputsWith(FrameTap* tap, MediaPlayer* player = nullptr)
    {
        // Builds inputs carrying only a frame tap and, optionally, a player; every other field
        // keeps its default.
        CropPreviewInputs inputs;
        inputs.player = player;
        inputs.videoOutput = tap;
        return inputs;
    }

    CropPreviewCoordinator coordinator;
    FakeMediaPlayer player;
};

TEST_F(CropPreviewCoordinatorTest, SpringStepsOncePerDrawnFrameAndUpdatesOnlyMoveTheTarget)
{
    CropPreviewInputs inputs;
    inputs.activeCamera = 1;
    coordinator.update(inputs);
    // update alone only sets the target, so the spring still sits at the centre 0.5.
    EXPECT_EQ(coordinator.spring().currentCenterX, 0.5f);

    const QImage& frame = coordinator.currentFrame();
    // This advanceFrame call steps the spring once, from 0.5 to 0.49875554 with velocity
    // −0.07466667, and both values are compared exactly.
    const CropUniforms uniforms = coordinator.advanceFrame(frame.width(), frame.height());
    EXPECT_EQ(coordinator.spring().currentCenterX, 0.49875554f);
    EXPECT_EQ(coordinator.spring().velocityX, -0.07466667f);
    // The backdrop gives the same 16:9 window as a 1920 x 1080 video.
    const CropWindow expected = previewCropWindow(1920, 1080, 0.49875554f);
    EXPECT_EQ(uniforms.cropOriginX, expected.originX);
    EXPECT_EQ(uniforms.cropWidth, expected.width);
    EXPECT_EQ(uniforms.secondaryCenterX, 0.66f);

    inputs.activeCamera = 2;
    inputs.cropMode = CropFramingMode::split2Up;
    // A new camera and mode change only the target. Centre and velocity stay exactly where the
    // last frame left them until the next advanceFrame.
    coordinator.update(inputs);
    EXPECT_EQ(coordinator.spring().currentCenterX, 0.49875554f);
    EXPECT_EQ(coordinator.spring().velocityX, -0.07466667f);
    coordinator.advanceFrame(640, 360);
    // One more step toward the new target raises the velocity above its earlier negative value.
    EXPECT_GT(coordinator.spring().velocityX, -0.07466667f); // now pulled to the right
}

TEST_F(CropPreviewCoordinatorTest, KeepsTheLastFrameAndDropsItWhenTheVideoChanges)
{
    FakeFrameTap first;
    coordinator.update(inputsWith(&first, &player));
    // The first update with a new tap shows the 640 × 360 backdrop until the tap delivers a frame.
    EXPECT_EQ(coordinator.currentFrame().size(), QSize(640, 360)); // backdrop until a frame comes

    first.pushFrame(solidFrame(Qt::red));
    EXPECT_EQ(coordinator.currentFrame().pixelColor(5, 5), QColor(Qt::red));
    // Paused: nothing new arrives, the frame stays.
    EXPECT_EQ(coordinator.currentFrame().pixelColor(5, 5), QColor(Qt::red));
    // A delivery without a picture keeps the last one.
    first.pushFrame(QImage());
    // An empty QImage from the tap is ignored rather than replacing the held frame.
    EXPECT_EQ(coordinator.currentFrame().pixelColor(5, 5), QColor(Qt::red));
    // The same tap again keeps it too.
    coordinator.update(inputsWith(&first, &player));
    EXPECT_EQ(coordinator.currentFrame().pixelColor(5, 5), QColor(Qt::red));

    FakeFrameTap second;
    // A different tap drops the held frame at once, so no picture from the old video is shown.
    coordinator.update(inputsWith(&second, &player));
    EXPECT_FALSE(coordinator.hasVideoFrame());
    EXPECT_EQ(coordinator.currentFrame().size(), QSize(640, 360));
    second.pushFrame(solidFrame(Qt::blue, 1280, 720));
    EXPECT_EQ(coordinator.currentFrame().pixelColor(5, 5), QColor(Qt::blue));

    // Clearing both inputs returns the coordinator to the backdrop.
    coordinator.update(inputsWith(nullptr, nullptr));
    EXPECT_EQ(coordinator.currentFrame().size(), QSize(640, 360));
}

TEST_F(CropPreviewCoordinatorTest, NoFramesAreFetchedWithoutAPlayer)
{
    FakeFrameTap tap;
    tap.pushFrame(solidFrame(Qt::red));
    // The tap already holds a frame, but with no player the coordinator stays on the backdrop.
    coordinator.update(inputsWith(&tap));
    EXPECT_EQ(coordinator.currentFrame().size(), QSize(640, 360));
}

TEST(PreviewLayout, RectanglesPerMode)
{
    const CropWindow window = previewCropWindow(1920, 1080, 0.34f);
    const auto uniformsFor = [&](CropFramingMode mode) {
        return makeCropUniforms(window, mode, 1, true, 0.0);
    };

    // A 9:16 surface shows exactly the crop window; a narrower one a centred part of it.
    PreviewLayout single = previewLayout(uniformsFor(CropFramingMode::single916), 1920, 1080, 270, 480);
    ASSERT_EQ(single.bands.size(), 1u);
    EXPECT_NEAR(single.bands[0].source.x, window.originX, 1e-6);
    EXPECT_NEAR(single.bands[0].source.width, window.width, 1e-6);
    EXPECT_NEAR(single.bands[0].source.height, 1.0f, 1e-6);
    ASSERT_TRUE(single.reticle.has_value());
    // The reticle is square in pixels: its fractional width times 270 equals its fractional height
    // times 480.
    EXPECT_NEAR(single.reticle->width * 270, single.reticle->height * 480, 1e-3); // square

    single = previewLayout(uniformsFor(CropFramingMode::single916), 1920, 1080, 240, 480);
    // A 240 × 480 surface has an aspect of 0.5, so the window keeps 0.5 / 0.5625 ≈ 0.889 of its
    // width about the same centre.
    const float keep = (240.0f / 480.0f) / 0.5625f;
    EXPECT_NEAR(single.bands[0].source.width, window.width * keep, 1e-6);
    EXPECT_NEAR(single.bands[0].source.x + single.bands[0].source.width / 2,
                window.originX + window.width / 2, 1e-6);

    // Split: left speaker above, right speaker below, with the gap between the bands.
    const PreviewLayout split = previewLayout(uniformsFor(CropFramingMode::split2Up), 1920, 1080, 270, 480);
    ASSERT_EQ(split.bands.size(), 2u);
    EXPECT_FALSE(split.reticle.has_value());
    const auto centreOf = [](const PreviewRect& r) { return r.x + r.width / 2; };
    EXPECT_NEAR(centreOf(split.bands[0].source), 0.34f, 1e-6);
    EXPECT_NEAR(centreOf(split.bands[1].source), 0.66f, 1e-6);
    // The lower band starts exactly at kSplitLowerBandFraction of the surface height.
    EXPECT_EQ(split.bands[1].target.y, kSplitLowerBandFraction);

    // Wide: the whole picture letterboxed across the width.
    const PreviewLayout wide = previewLayout(uniformsFor(CropFramingMode::wide), 1920, 1080, 270, 480);
    ASSERT_EQ(wide.bands.size(), 1u);
    // An empty source rectangle stands for the whole frame.
    EXPECT_EQ(wide.bands[0].source, PreviewRect{});
    // A 16:9 picture 270 px wide is 151.875 px tall, and 151.875 / 480 = 0.31640625 of the height,
    // centred vertically.
    EXPECT_NEAR(wide.bands[0].target.height, 0.3164062f, 1e-6);
    EXPECT_NEAR(wide.bands[0].target.y, (1 - 0.3164062f) / 2, 1e-6);
}

// A picture whose colour says where it was sampled from: red grows left to right, green top to
// bottom, so a misplaced crop shows up in every pixel.
QImage positionPattern()
{
    // Integer division maps column 0 to red 0 and column 639 to red 255, and likewise row 359 to
    // green 255; blue stays 90.
    QImage image(640, 360, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / 639, y * 255 / 359, 90));
    return image;
}

QImage paintedPreview(const CropUniforms& uniforms, const QImage& frame, QSize size)
{
    // The image is left unfilled, so the letterbox pixels checked below must come from
    // paintCropPreview itself.
    QImage image(size, QImage::Format_ARGB32);
    QPainter painter(&image);
    paintCropPreview(painter, QRectF(QPointF(0, 0), size), frame, uniforms);
    return image;
}

TEST(CropPreviewPainter, LetterboxAndBands)
{
    const QImage frame = positionPattern();
    const CropWindow window = previewCropWindow(640, 360, 0.34f);
    // Tall enough for the 4/1920 gap of the split mode to cover whole pixel rows (479 and 480).
    const QSize size(540, 960);
    // The colour the painter is expected to fill outside the bands, converted to 8-bit RGB.
    const QRgb letterbox = QColor::fromRgbF(0.04f, 0.045f, 0.055f).rgb();

    const QImage wide = paintedPreview(makeCropUniforms(window, CropFramingMode::wide, 1, false, 0),
                                       frame, size);
    EXPECT_EQ(wide.pixel(270, 10), letterbox);
    // Column 270 of 540 samples about column 320 of the frame, and 320 × 255 / 639 = 127.
    EXPECT_NEAR(qRed(wide.pixel(270, 480)), 128, 3); // middle of the whole picture

    const QImage split = paintedPreview(
        makeCropUniforms(window, CropFramingMode::split2Up, 1, false, 0), frame, size);
    EXPECT_EQ(split.pixel(270, 479), letterbox); // the gap between the bands
    EXPECT_EQ(split.pixel(270, 480), letterbox);
    // Row 200 lies in the upper band centred on 0.34 of the frame, and row 760 in the lower band
    // centred on 0.66; the red value tracks those fractions.
    EXPECT_NEAR(qRed(split.pixel(270, 200)), 0.34 * 255, 4);
    EXPECT_NEAR(qRed(split.pixel(270, 760)), 0.66 * 255, 4);
}

double meanDifference(const QImage& a, const QImage& b)
{
    // Both images are compared without alpha. The second is scaled to the first's size so grabs of
    // different sizes can still be compared.
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32).scaled(left.size());
    double sum = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y), q = right.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    // Mean absolute difference per channel: 0 for identical pictures and at most 255.
    return sum / (3.0 * left.width() * left.height());
}


// Runs the event loop in slices of up to 20 ms until done holds or timeoutMs passes. It then
// checks done once more, so a success at the last moment still counts.
bool spinUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// One crop drawn both ways: by the shader in a GL view and by the QPainter fallback, from the same
// inputs, each with a coordinator of its own.
struct DrawnBothWays {
    QImage drawn;
    QImage painted;
    QSize frameSize;
    bool hasPipeline = false;
    bool shaderHadFrame = false;
    bool shaderShowedFrame = false;
    float shaderCenterX = 0.0f;
    float painterCenterX = 0.0f;
};

DrawnBothWays drawBothWays(const CropPreviewInputs& inputs)
{
    DrawnBothWays result;
    // Each side gets its own coordinator, so both start from the same spring state and step it
    // independently.
    CropPreviewCoordinator shaderSide;
    shaderSide.update(inputs);
    CropPreviewGLView view(shaderSide);
    view.resize(270, 480);
    // Grabbing renders the view from the shader-side coordinator. The test below expects its
    // spring to end where the single advanceFrame further down leaves the painter side's.
    result.drawn = view.grabFramebuffer();
    result.hasPipeline = view.hasPipeline();
    result.shaderHadFrame = shaderSide.hasVideoFrame();
    result.shaderShowedFrame = view.hasShownVideoFrame();
    result.shaderCenterX = shaderSide.spring().currentCenterX;

    CropPreviewCoordinator painterSide;
    painterSide.update(inputs);
    const QImage& frame = painterSide.currentFrame();
    result.frameSize = frame.size();
    // Painted at the grabbed image's size so the two pictures line up pixel for pixel.
    result.painted = paintedPreview(painterSide.advanceFrame(frame.width(), frame.height()), frame, result.drawn.size());
    result.painterCenterX = painterSide.spring().currentCenterX;
    return result;
}

// The shader and the QPainter fallback must show the same crop. Needs a display with OpenGL.
TEST(CropPreviewGL, ShaderMatchesThePainterPathInEveryMode)
{
    // Without a display there is no OpenGL to test; scripts/test runs these under a virtual one, where
    // nothing may skip.
    if (!CropPreviewWidget::canMakeOpenGLContext())
        ORVANE_SKIP_OUTSIDE_CI("no OpenGL context on this display");
    FakeMediaPlayer player;
    FakeFrameTap tap;
    tap.pushFrame(positionPattern());
    for (const CropFramingMode mode : kAllCropFramingModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        CropPreviewInputs inputs;
        inputs.player = &player;
        inputs.videoOutput = &tap;
        inputs.activeCamera = 2;
        inputs.cropMode = mode;
        inputs.playheadTime = 1.0;

        // The binding follows DrawnBothWays' field order, so reordering its fields would silently
        // swap these names.
        const auto [drawn, painted, frameSize, hasPipeline, hadFrame, showedFrame, shaderCenterX, painterCenterX] =
            drawBothWays(inputs);
        ASSERT_TRUE(hasPipeline);
        // Equal centres mean the GL draw stepped its spring as often as the painter side did; a
        // mismatch would shift the crop between the two pictures.
        EXPECT_EQ(painterCenterX, shaderCenterX);
        const double difference = meanDifference(drawn, painted);
        // The bound is a mean per channel out of 255. Small sampling differences pass, while a
        // misplaced crop changes every pixel of the position pattern and fails.
        EXPECT_LT(difference, 2.5);
        if (HasFailure()) {
            // On failure both pictures are saved, named by mode, into the working directory.
            drawn.save(QStringLiteral("preview-gl-%1.png").arg(static_cast<int>(mode)));
            painted.save(QStringLiteral("preview-painter-%1.png").arg(static_cast<int>(mode)));
        }
    }
}

// Frames of a real file, decoded by the media player into its video sink, must reach the shader:
// the OpenGL path shows what the QPainter path shows, and its own readback check agrees.
TEST(CropPreviewGL, DecodedFramesOfAFileShowAsOnThePainterPath)
{
    if (!CropPreviewWidget::canMakeOpenGLContext())
        ORVANE_SKIP_OUTSIDE_CI("no OpenGL context on this display");
    testsupport::FixtureSet sources;
    // ffmpeg builds the same position pattern as positionPattern(): red X*255/639, green
    // Y*255/359, blue 90, for 3 s at 30 frames per second. The low crf keeps the colours close
    // after compression.
    sources.ffmpeg("pattern.mp4", "-f lavfi -i \"color=s=640x360:r=30:d=3,geq=r='X*255/639':g='Y*255/359':b=90\" "
                                  "-c:v libx264 -pix_fmt yuv420p -crf 12");
    ORVANE_ASSERT_READY(sources.readiness());
    const auto file = sources.path("pattern.mp4");
    QtFrameTap tap;
    QMediaPlayer media;
    media.setVideoSink(tap.sink());
    media.setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    // Waits up to 10 s for the media to load or to report an error, whichever comes first.
    spinUntil([&] { return media.mediaStatus() == QMediaPlayer::LoadedMedia || media.error() != QMediaPlayer::NoError; },
              10000);
    if (media.mediaStatus() != QMediaPlayer::LoadedMedia)
        ORVANE_SKIP_OUTSIDE_CI("this machine's media backend cannot play the clip: " << media.errorString().toStdString());
    media.play();
    // Plays until the tap has counted at least three frames, then pauses so the held frame stops
    // changing.
    ASSERT_TRUE(spinUntil([&] { return tap.frameSerial() >= 3; }, 10000)) << "no frames reached the sink";
    media.pause();
    // Waits for the tap's pending frame conversions, so the coordinators below read a finished
    // picture.
    tap.waitForConversions();

    // The fake player satisfies the coordinator's need for a player, while the frames themselves
    // come from the real tap.
    FakeMediaPlayer player;
    for (const CropFramingMode mode : kAllCropFramingModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        CropPreviewInputs inputs;
        inputs.player = &player;
        inputs.videoOutput = &tap;
        inputs.activeCamera = 1;
        inputs.cropMode = mode;

        const auto [drawn, painted, frameSize, hasPipeline, hadFrame, showedFrame, shaderCenterX, painterCenterX] =
            drawBothWays(inputs);
        // hadFrame must hold before comparing; otherwise both paths would draw the backdrop and
        // agree trivially.
        ASSERT_TRUE(hadFrame);
        EXPECT_TRUE(showedFrame);
        ASSERT_EQ(frameSize, QSize(640, 360));
        EXPECT_LT(meanDifference(drawn, painted), 2.5);
        // Not the backdrop: the pattern's red grows to the right.
        EXPECT_GT(qRed(drawn.pixel(drawn.width() * 3 / 4, drawn.height() / 2)),
                  qRed(drawn.pixel(drawn.width() / 4, drawn.height() / 2)));
        if (HasFailure()) {
            drawn.save(QStringLiteral("preview-real-gl-%1.png").arg(static_cast<int>(mode)));
            painted.save(QStringLiteral("preview-real-painter-%1.png").arg(static_cast<int>(mode)));
        }
    }
}

} // namespace
} // namespace orvane
