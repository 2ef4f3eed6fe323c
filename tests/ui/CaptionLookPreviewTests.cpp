// The live preview draws a chosen caption look where the export burns it in: the preview overlay at a
// playhead time against the export's caption document burned by the `ass` filter into a black clip
// frame at the same moment of the clip.
#include "../support/ExportTestMedia.h"
#include "CaptionOverlay.h"
#include "ClipCaptions.h"
#include "PreviewCaptionOverlay.h"
#include "Ui2TestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>

namespace orvane {
namespace {

// Where anything shows over black: any channel above `minimum`.
std::optional<QRect> inkBounds(const QImage& image, const QRect& within, int minimum)
{
    QRect bounds;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int level = std::max({pixel.red(), pixel.green(), pixel.blue()});
            if (level > minimum) bounds |= QRect(x, y, 1, 1);
        }
    if (bounds.isNull()) return std::nullopt;
    return bounds;
}

TEST(CaptionLookPreview, PreviewCaptionLiesWhereTheExportBurnsItIn)
{
    test::UiStudio studio;
    StudioProject project = test::projectWith({test::segmentOf(1, 0.0, 20.0)}, 20.0);
    project.words = {{"So", 2.0, 2.3},   {"the", 2.3, 2.5},   {"first", 2.5, 2.9}, {"thing", 2.9, 3.3},
                     {"we", 3.3, 3.6},   {"noticed", 3.7, 4.2}, {"was", 4.2, 4.5}, {"really", 4.5, 4.9},
                     {"loud.", 4.9, 5.6}};
    const double clipStart = 1.0;
    const double clipEnd = 8.0;
    project.hooks = {ViralHookClip(1, "Clip", clipStart, clipEnd, 90, "", "", 1, {1})};
    studio.model.setProject(project);
    studio.model.setEnableBroadcastCaptions(true);

    const auto folder = testmedia::scratchFolder("caption-look-preview");
    struct Case {
        const char* name;
        CaptionStyle style;
        CaptionPlace place;
        double seconds; // episode time
    };
    const Case cases[] = {
        {"boxed lower", CaptionStyle::boxed, CaptionPlace::lower, 2.7},
        {"pop middle, second group", CaptionStyle::pop, CaptionPlace::middle, 4.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaptionLook look;
        look.style = c.style;
        look.place = c.place;
        look.highlight = {0xFF, 0xD6, 0x00};
        studio.model.setCaptionLook(look);
        studio.model.setPlayheadSeconds(c.seconds);

        // The preview: a 540 x 960 box, half the clip's size, its overlay over black as the clip below.
        PreviewCaptionOverlay overlay(studio.model);
        overlay.resize(540, 960);
        overlay.setBoxRect(QRectF(0, 0, 540, 960));
        QImage preview(540, 960, QImage::Format_ARGB32_Premultiplied);
        preview.fill(Qt::black);
        overlay.render(&preview, QPoint(), QRegion(), QWidget::DrawChildren);
        // The box's outline and the canvas around its corners are left out.
        const auto shown = inkBounds(preview, QRect(4, 4, 532, 952), 24);
        ASSERT_TRUE(shown.has_value()) << "the preview shows a caption";

        // The export: the clip's own caption document, burned in by the filter the export runs.
        const auto phrases = clipCaptionPhrases(project.words, project.cameraSegments, clipStart, clipEnd);
        auto document = CaptionOverlay::write(phrases, look, studio.model.enableMetalFaceTrack());
        ASSERT_TRUE(document.ok()) << document.error().message;
        const auto frame = folder / (std::string(captionStyleName(c.style)) + ".png");
        std::string filter = document->filterDescription();
        filter = filter.substr(filter.find("ass="), filter.rfind('[') - filter.find("ass="));
        ASSERT_TRUE(testmedia::ffmpeg("-f lavfi -i color=black:s=1080x1920:r=30:d=8 -vf " + testmedia::quoted(filter) +
                                      " -ss " + std::to_string(c.seconds - clipStart) + " -frames:v 1 " +
                                      testmedia::quoted(frame.string())));
        const QImage burned(QString::fromStdString(frame.string()));
        ASSERT_FALSE(burned.isNull());
        const auto exported = inkBounds(burned, burned.rect(), 24);
        ASSERT_TRUE(exported.has_value()) << "the export burns a caption in";

        // Half-size preview pixels against clip pixels: within a few pixels on every side.
        const QRect scaled(shown->left() * 2, shown->top() * 2, shown->width() * 2, shown->height() * 2);
        constexpr int kTolerance = 6;
        EXPECT_NEAR(scaled.left(), exported->left(), kTolerance);
        EXPECT_NEAR(scaled.right(), exported->right(), kTolerance);
        EXPECT_NEAR(scaled.top(), exported->top(), kTolerance);
        EXPECT_NEAR(scaled.bottom(), exported->bottom(), kTolerance);
    }
}

} // namespace
} // namespace orvane
