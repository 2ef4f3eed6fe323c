/*
 * Draws the preview's broadcast captions, then the canvas-coloured corners and outline that round
 * off the box beneath. The default CaptionLook takes the painted path: the phrase is laid out with
 * QTextLayout, given a blurred drop shadow, and the image is cached per phrase and device size.
 * Any other look takes the libass path: the ASS document is rebuilt lazily after a project, look
 * or face-track change, rendered for the playhead at the clip frame's device size, and the image
 * is reused until libass reports a change. setBoxRect must be called before any caption is
 * painted.
 */
#include "PreviewCaptionOverlay.h"

#include "AssCaptionDocument.h"
#include "ContinuousCorners.h"
#include "CropGeometry.h"
#include "ImageBlur.h"
#include "ShapePainting.h"
#include "StudioColors.h"
#include "StudioFonts.h"
#include "StudioViewModel.h"

#include <QPainter>
#include <QTextLayout>

#include <cstring>

namespace orvane {
namespace {

constexpr double kBoxRadius = 10;
constexpr double kCaptionPx = 17.5;
constexpr double kCaptionPaddingH = 22;
constexpr double kCaptionPaddingBottom = 22;
constexpr double kSuffixOpacity = 0.92;
constexpr double kShadowOpacity = 0.85;
constexpr double kShadowRadius = 8;
constexpr double kShadowOffsetY = 2;
// A blurred shadow fades out within about three radii of the ink.
constexpr double kShadowReach = 3;

struct CaptionText {
    QString text;
    QList<QTextLayout::FormatRange> formats;
};

// prefix + " ", the highlighted word underlined in vermilion, " " + suffix a touch dimmer.
CaptionText composeCaption(const CaptionPhrase& phrase)
{
    CaptionText caption;
    auto addRun = [&caption](const QString& run, const QTextCharFormat& format) {
        if (run.isEmpty())
            return;
        // Each run's start is the text length before it is appended. With prefix "a" and highlight
        // "b", the plain run covers 0..2 ("a ") and the underlined run covers 2..3.
        caption.formats.append({static_cast<int>(caption.text.size()), static_cast<int>(run.size()), format});
        caption.text += run;
    };
    QTextCharFormat plain;
    plain.setForeground(whiteAt());
    QTextCharFormat highlighted = plain;
    highlighted.setFontUnderline(true);
    highlighted.setUnderlineColor(studioColor(StudioTheme::vermilion));
    // The suffix format starts from a default format rather than plain, so it only sets its own
    // dimmer colour and carries no underline.
    QTextCharFormat dimmed;
    dimmed.setForeground(whiteAt(kSuffixOpacity));

    if (!phrase.prefix.empty())
        addRun(QString::fromStdString(phrase.prefix) + QLatin1Char(' '), plain);
    // The highlighted word is always attempted; addRun drops it if it is empty.
    addRun(QString::fromStdString(phrase.highlighted), highlighted);
    if (!phrase.suffix.empty())
        addRun(QLatin1Char(' ') + QString::fromStdString(phrase.suffix), dimmed);
    return caption;
}

// Black at the shadow's opacity wherever the caption has ink, blurred.
QImage shadowOf(const QImage& ink, double devicePixelRatio)
{
    QImage shadow(ink.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    QPainter painter(&shadow);
    painter.drawImage(0, 0, ink);
    // SourceIn keeps the ink's alpha but replaces its colour, so the fill leaves black at
    // kShadowOpacity only where the caption has coverage.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shadow.rect(), blackAt(kShadowOpacity));
    painter.end();
    // The radius is scaled because the ink is in device pixels; at ratio 2 the blur radius is 16.
    return gaussianBlurred(shadow, kShadowRadius * devicePixelRatio);
}

QImage imageOf(const CaptionPicture& picture)
{
    QImage image(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
    // The picture is read as rows of exactly width uint32 values, copied row by row into the
    // image's scanlines as premultiplied ARGB.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                    static_cast<std::size_t>(picture.width) * sizeof(std::uint32_t));
    return image;
}
} // namespace

PreviewCaptionOverlay::PreviewCaptionOverlay(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
{
    // Pointer events reach the preview underneath, and no background is filled, so only what
    // paintEvent draws covers it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The captions follow the playhead, the project's words and segments, and the look.
    shownPhrase_ = viewModel_.currentCaptionPhrase();
    connect(&viewModel_, &StudioViewModel::playheadSecondsChanged, this, &PreviewCaptionOverlay::refreshCaption);
    for (auto changed : {&StudioViewModel::projectChanged, &StudioViewModel::captionLookChanged,
                         &StudioViewModel::enableMetalFaceTrackChanged}) {
        connect(&viewModel_, changed, this, [this] {
            // These changes only mark the libass document stale; paintStyledCaption rebuilds it on
            // the next paint.
            documentStale_ = true;
            update();
        });
    }
    // Toggling captions needs only a repaint, because paintEvent checks the flag itself.
    connect(&viewModel_, &StudioViewModel::enableBroadcastCaptionsChanged, this, [this] { update(); });
}

void PreviewCaptionOverlay::setBoxRect(const QRectF& box)
{
    box_ = box;
    QPainterPath outside;
    outside.addRect(rect());
    // The mask is the widget's whole rect minus the rounded box, so filling it covers the corners
    // and any margin outside the box with the canvas colour.
    cornerMask_ = outside.subtracted(continuousRoundedRect(box_, kBoxRadius));
    update();
}

void PreviewCaptionOverlay::resizeEvent(QResizeEvent*)
{
    // The mask depends on rect(), so a resize rebuilds it around the current box.
    setBoxRect(box_);
}

void PreviewCaptionOverlay::refreshCaption()
{
    // The painted caption changes only with its phrase; libass says itself whether its picture did.
    if (viewModel_.captionLook() == CaptionLook{}) {
        CaptionPhrase phrase = viewModel_.currentCaptionPhrase();
        if (phrase == shownPhrase_)
            return;
        shownPhrase_ = std::move(phrase);
    }
    if (viewModel_.enableBroadcastCaptions())
        update();
}

QRectF PreviewCaptionOverlay::frameRect(const QRectF& box)
{
    // With a 1080 x 1920 render size, the aspect is 0.5625. A 274 x 400 box first tries 274 x
    // 487.1, which is too tall, so it falls back to 225 x 400, inset 24.5 on each side.
    const double frameAspect = static_cast<double>(verticalRenderSize.width) / verticalRenderSize.height;
    QSizeF size(box.width(), box.width() / frameAspect);
    if (size.height() > box.height())
        size = QSizeF(box.height() * frameAspect, box.height());
    return QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                  size.height());
}

QImage PreviewCaptionOverlay::renderCaption(AssCaptionRenderer& renderer, double seconds, QSize devicePx)
{
    // Renders without asking whether the picture changed, for callers holding their own renderer.
    return imageOf(renderer.render(seconds, devicePx.width(), devicePx.height()));
}

QImage PreviewCaptionOverlay::renderCaption(const CaptionPhrase& phrase, QSizeF boxSize, double devicePixelRatio,
                                            const QPaintDevice& metricsDevice)
{
    const CaptionText caption = composeCaption(phrase);
    QTextLayout layout(caption.text, studioFont(metricsDevice, StudioFontFace::system, kCaptionPx, QFont::Bold),
                       const_cast<QPaintDevice*>(&metricsDevice));
    QTextOption option(Qt::AlignHCenter);
    // Breaks lines at word boundaries, and inside a word only when that word alone is wider than
    // the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFormats(caption.formats);
    // Kept at least 1, so a box narrower than both paddings still lays out.
    const double lineWidth = std::max(1.0, boxSize.width() - 2 * kCaptionPaddingH);
    double textHeight = 0;
    layout.beginLayout();
    // Lines stack downward from y 0; afterwards, textHeight is the sum of all line heights.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, textHeight));
        textHeight += line.height();
    }
    layout.endLayout();

    // Only the band the caption and its shadow can reach is drawn and blurred.
    const double bandHeight = std::min(boxSize.height(),
                                       textHeight + kCaptionPaddingBottom + kShadowReach * kShadowRadius + kShadowOffsetY);
    const QSize devicePx(qRound(boxSize.width() * devicePixelRatio), qRound(bandHeight * devicePixelRatio));
    QImage ink(devicePx, QImage::Format_ARGB32_Premultiplied);
    ink.setDevicePixelRatio(devicePixelRatio);
    ink.fill(Qt::transparent);
    QPainter painter(&ink);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The last line ends kCaptionPaddingBottom above the band's bottom, which paintPaintedCaption
    // aligns with the box's bottom.
    layout.draw(&painter, QPointF(kCaptionPaddingH, bandHeight - kCaptionPaddingBottom - textHeight));
    painter.end();

    // Composed in device pixels, then tagged with the scale for drawing.
    ink.setDevicePixelRatio(1.0);
    QImage composed(devicePx, QImage::Format_ARGB32_Premultiplied);
    composed.fill(Qt::transparent);
    QPainter combine(&composed);
    // The shadow is drawn first, shifted down by kShadowOffsetY logical pixels converted to device
    // pixels, and the crisp ink is drawn over it.
    combine.drawImage(QPointF(0, kShadowOffsetY * devicePixelRatio), shadowOf(ink, devicePixelRatio));
    combine.drawImage(0, 0, ink);
    combine.end();
    composed.setDevicePixelRatio(devicePixelRatio);
    return composed;
}

void PreviewCaptionOverlay::paintPaintedCaption(QPainter& painter)
{
    const double ratio = painter.device()->devicePixelRatioF();
    const QSize devicePx(qRound(box_.width() * ratio), qRound(box_.height() * ratio));
    // Re-read at paint time, so a paint caused by a resize or a look change still shows the
    // current phrase.
    shownPhrase_ = viewModel_.currentCaptionPhrase();
    // A device-pixel-ratio change also changes devicePx, so moving to another screen rebuilds the
    // image.
    if (paintedCaption_.isNull() || shownPhrase_ != paintedPhrase_ || devicePx != paintedDevicePx_) {
        paintedCaption_ = renderCaption(shownPhrase_, box_.size(), ratio, *this);
        paintedPhrase_ = shownPhrase_;
        paintedDevicePx_ = devicePx;
    }
    const double bandHeight = paintedCaption_.height() / paintedCaption_.devicePixelRatio();
    // The band's logical height is its pixel height divided by its ratio; the band hangs from the
    // box's bottom edge.
    painter.drawImage(QPointF(box_.left(), box_.bottom() - bandHeight), paintedCaption_);
}

void PreviewCaptionOverlay::paintCaption(QPainter& painter)
{
    // The built-in look keeps the caption the preview has always painted; any chosen look is the
    // export's own document drawn by libass.
    if (viewModel_.captionLook() == CaptionLook{}) {
        paintPaintedCaption(painter);
        return;
    }
    paintStyledCaption(painter);
}

void PreviewCaptionOverlay::paintStyledCaption(QPainter& painter)
{
    // libass is opened only once. If opening fails, renderer_ stays empty and styled captions are
    // skipped for the rest of this widget's life.
    if (!rendererTried_) {
        rendererTried_ = true;
        if (auto opened = AssCaptionRenderer::open())
            renderer_.emplace(std::move(opened.value()));
    }
    if (!renderer_)
        return;
    const double ratio = painter.device()->devicePixelRatioF();
    const QRectF frame = frameRect(box_);
    const QSize devicePx(qRound(frame.width() * ratio), qRound(frame.height() * ratio));
    // Remembered so the image is refreshed for a new document even if render reports no change.
    const bool documentChanged = documentStale_;
    if (documentStale_) {
        renderer_->setDocument(buildAssCaptionDocument(viewModel_.previewCaptionPhrases(), viewModel_.captionLook(),
                                                       viewModel_.enableMetalFaceTrack()));
        documentStale_ = false;
    }
    bool changed = false;
    const CaptionPicture picture = renderer_->render(viewModel_.playheadSeconds(), devicePx.width(),
                                                     devicePx.height(), &changed);
    // render runs on every paint to keep libass at the playhead; the image conversion is repeated
    // only on a change, a new document, a new size or the first paint.
    if (changed || documentChanged || devicePx != cachedDevicePx_ || cachedCaption_.isNull()) {
        cachedCaption_ = imageOf(picture);
        cachedDevicePx_ = devicePx;
    }
    painter.save();
    painter.setClipRect(box_);
    painter.drawImage(frame, cachedCaption_);
    painter.restore();
}

void PreviewCaptionOverlay::paintCorners(QPainter& painter)
{
    // Painted after the caption, so the mask also hides any caption ink in the rounded corners.
    painter.setPen(Qt::NoPen);
    painter.setBrush(studioColor(StudioTheme::canvas));
    painter.drawPath(cornerMask_);
    strokeRoundedRect(painter, box_, kBoxRadius, studioColor(StudioTheme::hairlineStrong), 1.0);
}

void PreviewCaptionOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With an empty box there is no band or frame to place, so only the corners are painted.
    if (viewModel_.enableBroadcastCaptions() && !box_.isEmpty())
        paintCaption(painter);
    paintCorners(painter);
}

} // namespace orvane
