#include "PreviewCaptionOverlay.h"

#include "ContinuousCorners.h"
#include "ImageBlur.h"
#include "ShapePainting.h"
#include "StudioColors.h"
#include "StudioFonts.h"
#include "StudioViewModel.h"

#include <QPainter>
#include <QTextLayout>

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
        caption.formats.append({static_cast<int>(caption.text.size()), static_cast<int>(run.size()), format});
        caption.text += run;
    };
    QTextCharFormat plain;
    plain.setForeground(whiteAt());
    QTextCharFormat highlighted = plain;
    highlighted.setFontUnderline(true);
    highlighted.setUnderlineColor(studioColor(StudioTheme::vermilion));
    QTextCharFormat dimmed;
    dimmed.setForeground(whiteAt(kSuffixOpacity));

    if (!phrase.prefix.empty())
        addRun(QString::fromStdString(phrase.prefix) + QLatin1Char(' '), plain);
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
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shadow.rect(), blackAt(kShadowOpacity));
    painter.end();
    return gaussianBlurred(shadow, kShadowRadius * devicePixelRatio);
}

} // namespace

PreviewCaptionOverlay::PreviewCaptionOverlay(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    shownPhrase_ = viewModel_.currentCaptionPhrase();
    // The phrase follows the playhead and the project's words and segments.
    connect(&viewModel_, &StudioViewModel::playheadSecondsChanged, this, &PreviewCaptionOverlay::refreshCaption);
    connect(&viewModel_, &StudioViewModel::projectChanged, this, &PreviewCaptionOverlay::refreshCaption);
    connect(&viewModel_, &StudioViewModel::enableBroadcastCaptionsChanged, this, [this] { update(); });
}

void PreviewCaptionOverlay::setBoxRect(const QRectF& box)
{
    box_ = box;
    QPainterPath outside;
    outside.addRect(rect());
    cornerMask_ = outside.subtracted(continuousRoundedRect(box_, kBoxRadius));
    update();
}

void PreviewCaptionOverlay::resizeEvent(QResizeEvent*)
{
    setBoxRect(box_);
}

void PreviewCaptionOverlay::refreshCaption()
{
    CaptionPhrase phrase = viewModel_.currentCaptionPhrase();
    if (phrase == shownPhrase_)
        return;
    shownPhrase_ = std::move(phrase);
    if (viewModel_.enableBroadcastCaptions())
        update();
}

QImage PreviewCaptionOverlay::renderCaption(const CaptionPhrase& phrase, QSizeF boxSize, double devicePixelRatio,
                                            const QPaintDevice& metricsDevice)
{
    const CaptionText caption = composeCaption(phrase);
    QTextLayout layout(caption.text, studioFont(metricsDevice, StudioFontFace::system, kCaptionPx, QFont::Bold),
                       const_cast<QPaintDevice*>(&metricsDevice));
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFormats(caption.formats);
    const double lineWidth = std::max(1.0, boxSize.width() - 2 * kCaptionPaddingH);
    double textHeight = 0;
    layout.beginLayout();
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
    layout.draw(&painter, QPointF(kCaptionPaddingH, bandHeight - kCaptionPaddingBottom - textHeight));
    painter.end();

    // Composed in device pixels, then tagged with the scale for drawing.
    ink.setDevicePixelRatio(1.0);
    QImage composed(devicePx, QImage::Format_ARGB32_Premultiplied);
    composed.fill(Qt::transparent);
    QPainter combine(&composed);
    combine.drawImage(QPointF(0, kShadowOffsetY * devicePixelRatio), shadowOf(ink, devicePixelRatio));
    combine.drawImage(0, 0, ink);
    combine.end();
    composed.setDevicePixelRatio(devicePixelRatio);
    return composed;
}

void PreviewCaptionOverlay::paintCaption(QPainter& painter)
{
    const double ratio = painter.device()->devicePixelRatioF();
    const QSize devicePx(qRound(box_.width() * ratio), qRound(box_.height() * ratio));
    shownPhrase_ = viewModel_.currentCaptionPhrase();
    if (cachedCaption_.isNull() || shownPhrase_ != cachedPhrase_ || devicePx != cachedDevicePx_) {
        cachedCaption_ = renderCaption(shownPhrase_, box_.size(), ratio, *this);
        cachedPhrase_ = shownPhrase_;
        cachedDevicePx_ = devicePx;
    }
    const double bandHeight = cachedCaption_.height() / cachedCaption_.devicePixelRatio();
    painter.drawImage(QPointF(box_.left(), box_.bottom() - bandHeight), cachedCaption_);
}

void PreviewCaptionOverlay::paintCorners(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(studioColor(StudioTheme::canvas));
    painter.drawPath(cornerMask_);
    strokeRoundedRect(painter, box_, kBoxRadius, studioColor(StudioTheme::hairlineStrong), 1.0);
}

void PreviewCaptionOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (viewModel_.enableBroadcastCaptions() && !box_.isEmpty())
        paintCaption(painter);
    paintCorners(painter);
}

} // namespace orvane
