/*
 * Builds the preview picture in device pixels on the monitor matte, in one of three framings, with
 * a dark gradient along the bottom. For stills the composed pixmap is cached under a key of
 * framing, still name and size, and playhead signals repaint only when framing or still changes.
 * When the cameras are files, every signal repaints and each paint rebuilds the picture from the
 * taps' latest frames, cutting the active frame to the 9:16 window in single framing.
 */
#include "HeadlessPreviewView.h"

#include "FrameTap.h"
#include "ImageBlur.h"
#include "StudioColors.h"
#include "StudioStills.h"
#include "StudioViewModel.h"

#include <QPainter>

namespace orvane {
namespace {

// Split gap in logical pixels, scaled by the device pixel ratio when used.
constexpr double kSplitGap = 2;
constexpr double kWideBlurRadius = 18;
constexpr double kWideBlurOpacity = 0.25;
constexpr double kShadeStart = 0.62;
constexpr double kShadeOpacity = 0.72;

// The still the picture follows; split framing always shows the first two cameras.
QString pictureStill(CropFramingMode mode, qint64 activeCamera)
{
    // Split yields an empty name, so a change of active camera during split does not alter the
    // key; composePicture picks cameras 1 and 2 itself.
    return mode == CropFramingMode::split2Up ? QString() : studioStillName(activeCamera);
}

void paintSingle(QPainter& painter, const QImage& still, QSize size)
{
    if (!still.isNull())
        painter.drawImage(0, 0, scaledToCover(still, size));
}

void paintSplit(QPainter& painter, const QImage& upper, const QImage& lower, QSize size, double devicePixelRatio)
{
    const int gap = qRound(kSplitGap * devicePixelRatio);
    // An odd remainder goes to the lower half; e.g. height 801 with a 4-pixel gap gives 398 above
    // and 399 below.
    const int upperHeight = (size.height() - gap) / 2;
    const int lowerHeight = size.height() - gap - upperHeight;
    if (!upper.isNull())
        painter.drawImage(0, 0, scaledToCover(upper, QSize(size.width(), upperHeight)));
    if (!lower.isNull())
        painter.drawImage(0, upperHeight + gap, scaledToCover(lower, QSize(size.width(), lowerHeight)));
}

void paintWide(QPainter& painter, const QImage& still, QSize size, double devicePixelRatio)
{
    if (still.isNull())
        return;
    painter.save();
    painter.setOpacity(kWideBlurOpacity);
    // A blurred, faint cover copy fills the frame behind the fitted picture; the radius is scaled
    // by the ratio so the blur looks the same on any display.
    painter.drawImage(0, 0, gaussianBlurred(scaledToCover(still, size), kWideBlurRadius * devicePixelRatio));
    painter.restore();
    const QImage fitted = scaledToFitWidth(still, size.width());
    // Centred vertically; if the fitted picture is taller than the frame the offset goes negative
    // and equal parts are cut off top and bottom.
    painter.drawImage(0, (size.height() - fitted.height()) / 2, fitted);
}

void paintShade(QPainter& painter, QSize size)
{
    // The gradient runs from 62% of the height down to the bottom, from clear to 72% black, and
    // the part above it stays clear.
    QLinearGradient shade(size.width() / 2.0, size.height() * kShadeStart, size.width() / 2.0, size.height());
    shade.setColorAt(0.0, blackAt(0.0));
    shade.setColorAt(1.0, blackAt(kShadeOpacity));
    painter.fillRect(QRect(QPoint(0, 0), size), shade);
}

// The matte with `shown` covering it (single) or fitted over its blur (wide), or with `upper` and
// `lower` one above the other (split), shaded towards the bottom; a null picture leaves the matte.
QImage composed(CropFramingMode mode, const QImage& shown, const QImage& upper, const QImage& lower, QSize devicePx,
                double devicePixelRatio)
{
    QImage picture(devicePx, QImage::Format_ARGB32_Premultiplied);
    picture.fill(studioColor(StudioTheme::monitorMatte));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    switch (mode) {
    case CropFramingMode::single916:
        paintSingle(painter, shown, devicePx);
        break;
    case CropFramingMode::split2Up:
        paintSplit(painter, upper, lower, devicePx, devicePixelRatio);
        break;
    case CropFramingMode::wide:
        paintWide(painter, shown, devicePx, devicePixelRatio);
        break;
    }
    paintShade(painter, devicePx);
    return picture;
}

} // namespace

HeadlessPreviewView::HeadlessPreviewView(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
{
    // The composed picture covers the whole widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (auto signal : {&StudioViewModel::cropModeChanged, &StudioViewModel::manualCameraOverrideChanged,
                        &StudioViewModel::enableSortformerChanged, &StudioViewModel::playheadSecondsChanged,
                        &StudioViewModel::projectChanged, &StudioViewModel::videoOutputChanged})
        connect(&viewModel_, signal, this, &HeadlessPreviewView::refresh);
}

HeadlessPreviewView::PictureKey HeadlessPreviewView::currentKey(double devicePixelRatio) const
{
    const CropFramingMode mode = viewModel_.cropMode();
    return {mode, pictureStill(mode, viewModel_.activeCamera()),
            QSize(qRound(width() * devicePixelRatio), qRound(height() * devicePixelRatio))};
}

void HeadlessPreviewView::refresh()
{
    // Camera files' pictures change with the playhead.
    if (viewModel_.showsCameraFiles()) {
        update();
        return;
    }
    // The playhead moves 30 times a second; repaint only when the picture would change.
    const PictureKey key = currentKey(devicePixelRatioF());
    // Size is not compared: resizes repaint on their own, and paintEvent builds its key with the
    // new size.
    if (key.mode == shownKey_.mode && key.stillName == shownKey_.stillName)
        return;
    shownKey_ = key;
    update();
}

QImage HeadlessPreviewView::composePicture(CropFramingMode mode, qint64 activeCamera, QSize devicePx,
                                           double devicePixelRatio)
{
    if (mode == CropFramingMode::split2Up)
        return composed(mode, {}, studioStillImage(QStringLiteral("StudioCam1")),
                        studioStillImage(QStringLiteral("StudioCam2")), devicePx, devicePixelRatio);
    return composed(mode, studioStillImage(pictureStill(mode, activeCamera)), {}, {}, devicePx, devicePixelRatio);
}

QImage HeadlessPreviewView::composeFilePicture(CropFramingMode mode, const FilePictures& pictures, QSize devicePx,
                                               double devicePixelRatio)
{
    QImage shown = pictures.active;
    // The window is given in fractions of the frame; e.g. originX 0.34 and width 0.32 on a
    // 1920-wide frame cut from x 652.8 for 614.4 pixels, rounded outward to whole pixels.
    if (mode == CropFramingMode::single916 && !shown.isNull()) {
        // The 9:16 window the live preview cuts, on the face or where the camera's cut sits.
        const CropWindow window = pictures.aim
                                      ? aimedCropWindow(shown.width(), shown.height(), pictures.aim->centerX, *pictures.aim)
                                      : previewCropWindow(shown.width(), shown.height(), pictures.centerX);
        shown = shown.copy(QRectF(window.originX * shown.width(), window.originY * shown.height(),
                                  window.width * shown.width(), window.height * shown.height())
                               .toAlignedRect());
    }
    return composed(mode, shown, pictures.first, pictures.second, devicePx, devicePixelRatio);
}

HeadlessPreviewView::FilePictures HeadlessPreviewView::currentFilePictures() const
{
    // A missing tap gives a null image, which leaves the matte in that place.
    const auto frameOf = [](const FrameTap* tap) { return tap ? tap->latestFrame() : QImage(); };
    FilePictures pictures;
    pictures.active = frameOf(viewModel_.activePictureOutput());
    // Split framing shows cameras 1 and 2; a decoded file without a picture hands out none.
    pictures.first = frameOf(viewModel_.cameraOutput(1));
    pictures.second = frameOf(viewModel_.cameraOutput(2));
    pictures.centerX = viewModel_.activeSeatCenterX();
    pictures.aim = viewModel_.activeCropAim();
    return pictures;
}

void HeadlessPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double ratio = painter.device()->devicePixelRatioF();
    if (viewModel_.showsCameraFiles()) {
        // The picture follows the playhead, so it is made afresh for every paint.
        const QSize devicePx(qRound(width() * ratio), qRound(height() * ratio));
        QPixmap pixmap = QPixmap::fromImage(composeFilePicture(viewModel_.cropMode(), currentFilePictures(), devicePx, ratio));
        pixmap.setDevicePixelRatio(ratio);
        painter.drawPixmap(0, 0, pixmap);
        return;
    }
    const PictureKey key = currentKey(ratio);
    // Recorded so refresh compares later signals against what was last drawn.
    shownKey_ = key;
    // Rebuilt only when the framing, still or device size differs, or nothing has been composed
    // yet.
    if (key != cachedKey_ || cached_.isNull()) {
        cached_ = QPixmap::fromImage(composePicture(key.mode, viewModel_.activeCamera(), key.devicePx, ratio));
        cachedKey_ = key;
    }
    QPixmap pixmap = cached_;
    // The ratio makes drawPixmap place the device-pixel picture at the widget's logical size.
    pixmap.setDevicePixelRatio(ratio);
    painter.drawPixmap(0, 0, pixmap);
}

} // namespace orvane
