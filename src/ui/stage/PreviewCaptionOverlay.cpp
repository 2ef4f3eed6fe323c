#include "PreviewCaptionOverlay.h"

#include "AssCaptionDocument.h"
#include "ContinuousCorners.h"
#include "CropGeometry.h"
#include "ShapePainting.h"
#include "StudioColors.h"
#include "StudioViewModel.h"

#include <QPainter>

#include <cstring>

namespace orvane {
namespace {

constexpr double kBoxRadius = 10;

QImage imageOf(const CaptionPicture& picture)
{
    QImage image(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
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
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The captions follow the playhead, the project's words and segments, and the look.
    connect(&viewModel_, &StudioViewModel::playheadSecondsChanged, this, &PreviewCaptionOverlay::refreshCaption);
    for (auto changed : {&StudioViewModel::projectChanged, &StudioViewModel::captionLookChanged,
                         &StudioViewModel::enableMetalFaceTrackChanged}) {
        connect(&viewModel_, changed, this, [this] {
            documentStale_ = true;
            update();
        });
    }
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
    if (viewModel_.enableBroadcastCaptions())
        update();
}

QRectF PreviewCaptionOverlay::frameRect(const QRectF& box)
{
    const double frameAspect = static_cast<double>(verticalRenderSize.width) / verticalRenderSize.height;
    QSizeF size(box.width(), box.width() / frameAspect);
    if (size.height() > box.height())
        size = QSizeF(box.height() * frameAspect, box.height());
    return QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                  size.height());
}

QImage PreviewCaptionOverlay::renderCaption(AssCaptionRenderer& renderer, double seconds, QSize devicePx)
{
    return imageOf(renderer.render(seconds, devicePx.width(), devicePx.height()));
}

void PreviewCaptionOverlay::paintCaption(QPainter& painter)
{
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
    const bool documentChanged = documentStale_;
    if (documentStale_) {
        renderer_->setDocument(buildAssCaptionDocument(viewModel_.previewCaptionPhrases(), viewModel_.captionLook(),
                                                       viewModel_.enableMetalFaceTrack()));
        documentStale_ = false;
    }
    bool changed = false;
    const CaptionPicture picture = renderer_->render(viewModel_.playheadSeconds(), devicePx.width(),
                                                     devicePx.height(), &changed);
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
