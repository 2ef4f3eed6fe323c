/*
 * Draws one camera monitor: its face is filled with either the feed's cut of the recording or the
 * sample's cover still, then badge, crop marker and caption chip are painted clipped to the face,
 * and the outline last, unclipped. Whether the tile is active is cached in shownActive_, so the
 * frequent view-model signals repaint only when that state flips, while crop-mode changes always
 * repaint. A left press on the rounded face dims the tile, and a release still inside the face
 * selects this camera in the view model.
 */
#include "CameraMonitorTile.h"

#include "CameraMonitorFeed.h"
#include "ContinuousCorners.h"
#include "ShapePainting.h"
#include "StudioColors.h"
#include "StudioFonts.h"
#include "StudioViewModel.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace orvane {
namespace {

// Corner radius shared by the picture fill, the outline and the press and release hit tests, so
// all three follow the same shape.
constexpr double kFaceRadius = 9;
// The 9:16 crop marker is a fixed 116-pixel-wide frame centred on the face, inset 6 pixels top and
// bottom, whatever the face's width.
constexpr double kCropMarkerWidth = 116;
constexpr double kCropMarkerInsetV = 6;
constexpr double kCropMarkerLine = 2;
// Same inset for the badge at the top-left and the chip at the bottom-left.
constexpr double kContentPadding = 9;
constexpr double kBadgePx = 10;
constexpr double kBadgePaddingH = 8;
constexpr double kBadgePaddingV = 4;
constexpr double kBadgeOpacity = 0.92;
constexpr double kChipPx = 11.5;
constexpr double kChipPaddingH = 9;
constexpr double kChipPaddingV = 4;
constexpr double kChipOpacity = 0.68;
constexpr double kLabelRadius = 5;
// With kOutlineBleed at 1, half of this 2-pixel active stroke falls in the widget's bleed margin
// outside the face.
constexpr double kActiveOutline = 2;
constexpr double kIdleOutline = 1;

// A text on a rounded plate, its top-left corner at origin.
QRectF plateRect(const QFontMetricsF& metrics, const QString& text, QPointF origin, double padH, double padV)
{
    // Width is the text advance plus padding on both sides; e.g. a 40-pixel caption with padH 9
    // gives a 58-pixel plate, and height is the font height plus 2 × padV.
    return {origin, QSizeF(metrics.horizontalAdvance(text) + 2 * padH, metrics.height() + 2 * padV)};
}

} // namespace

CameraMonitorTile::CameraMonitorTile(StudioViewModel& viewModel, qint64 camera, QString label, QWidget* parent,
                                     CameraMonitorFeed* feed)
    : QWidget(parent)
    , viewModel_(viewModel)
    , camera_(camera)
    , label_(std::move(label))
    , feed_(feed)
{
    // Without a feed the tile only ever shows stills and is not repainted for new shots.
    if (feed_ != nullptr)
        connect(feed_, &CameraMonitorFeed::shotsChanged, this, [this] { update(); });
    // Seeded here so the first refreshActive compares against the real state and does not repaint
    // needlessly.
    shownActive_ = isActive();
    // activeCamera follows the lock, the follow switch, the playhead and the project's segments;
    // the playhead moves 30 times a second, so only a change of the active state repaints.
    for (auto signal : {&StudioViewModel::manualCameraOverrideChanged, &StudioViewModel::enableSortformerChanged,
                        &StudioViewModel::playheadSecondsChanged, &StudioViewModel::projectChanged})
        connect(&viewModel_, signal, this, &CameraMonitorTile::refreshActive);
    connect(&viewModel_, &StudioViewModel::cropModeChanged, this, [this] {
        // Crop mode changes the badge text and the crop marker even when the active flag stays the
        // same, so this path repaints unconditionally.
        shownActive_ = isActive();
        update();
    });
}

bool CameraMonitorTile::isActive() const
{
    // In split framing both cameras 1 and 2 count as active, whatever the view model's active
    // camera is.
    if (viewModel_.cropMode() == CropFramingMode::split2Up)
        return camera_ == 1 || camera_ == 2;
    return camera_ == viewModel_.activeCamera();
}

void CameraMonitorTile::refreshActive()
{
    const bool active = isActive();
    if (active == shownActive_)
        return;
    shownActive_ = active;
    update();
}

QRectF CameraMonitorTile::faceRect() const
{
    // Inset by the bleed on every side, so the outline's outer half lands inside the widget.
    return QRectF(rect()).adjusted(kOutlineBleed, kOutlineBleed, -kOutlineBleed, -kOutlineBleed);
}

void CameraMonitorTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = faceRect();
    // Re-read at paint time so a repaint from any cause draws the current active state.
    shownActive_ = isActive();
    if (pressed_)
        painter.setOpacity(0.8);

    paintStill(painter, face);
    // Everything on the face stays within it; the rounded corners hold no labels, so a plain
    // rectangle clip is enough here.
    painter.save();
    painter.setClipRect(face);
    if (shownActive_ && viewModel_.cropMode() == CropFramingMode::single916)
        paintCropMarker(painter, face);
    if (shownActive_)
        paintBadge(painter, face);
    paintChip(painter, face);
    painter.restore();
    // Drawn after restore so the clip no longer applies and the outline's outer half in the bleed
    // margin is visible.
    paintOutline(painter, face);
}

void CameraMonitorTile::paintStill(QPainter& painter, const QRectF& face)
{
    const double ratio = painter.device()->devicePixelRatioF();
    // The still is requested in device pixels; e.g. a 300 × 170 face at ratio 2 asks for 600 ×
    // 340.
    const QSize devicePx(qRound(face.width() * ratio), qRound(face.height() * ratio));
    QPixmap still = facePicture(devicePx);
    still.setDevicePixelRatio(ratio);
    // Filling the rounded face with the picture keeps its corners antialiased, which a clip path
    // would not. A recording's cut made for an earlier size is stretched until the new one comes.
    painter.save();
    painter.setPen(Qt::NoPen);
    QBrush brush(still);
    QTransform place = QTransform::fromTranslate(face.left(), face.top());
    // Maps an older cut onto the current device size; e.g. a 600-pixel-wide cut where 660 is
    // wanted is scaled by 1.1 horizontally.
    if (still.size() != devicePx && !still.isNull())
        place.scale(static_cast<double>(devicePx.width()) / still.width(),
                    static_cast<double>(devicePx.height()) / still.height());
    brush.setTransform(place);
    painter.setBrush(brush);
    painter.drawPath(continuousRoundedRect(face, kFaceRadius));
    painter.restore();
}

QPixmap CameraMonitorTile::facePicture(QSize devicePx)
{
    if (feed_ != nullptr && feed_->showsRecording()) {
        QPixmap shot = feed_->shot(camera_, devicePx);
        // With an empty device size the null shot is returned as is, since there is nothing to
        // fill.
        if (shot.isNull() && !devicePx.isEmpty()) {
            // The first cut is a moment away, or a camera file has no picture here; either way the
            // monitor stays empty, and the sample's people must not stand in.
            shot = QPixmap(devicePx);
            shot.fill(studioColor(StudioTheme::monitorMatte));
        }
        return shot;
    }
    return stills_.coverPixmap(studioStillName(camera_), devicePx);
}

void CameraMonitorTile::paintCropMarker(QPainter& painter, const QRectF& face)
{
    // Centred on the face: on a face from x 1 to x 301 the marker spans x 93 to x 209.
    const QRectF marker(face.center().x() - kCropMarkerWidth / 2, face.top() + kCropMarkerInsetV, kCropMarkerWidth,
                        face.height() - 2 * kCropMarkerInsetV);
    painter.setPen(QPen(studioColor(StudioTheme::vermilion), kCropMarkerLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(marker);
}

void CameraMonitorTile::paintBadge(QPainter& painter, const QRectF& face)
{
    const QString text = viewModel_.cropMode() == CropFramingMode::split2Up ? QStringLiteral("SPLIT")
                                                                             : QStringLiteral("ACTIVE");
    const QFont font = studioFont(*this, StudioFontFace::monospaced, kBadgePx, QFont::Bold);
    const QRectF plate = plateRect(QFontMetricsF(font, this), text,
                                   face.topLeft() + QPointF(kContentPadding, kContentPadding), kBadgePaddingH,
                                   kBadgePaddingV);
    fillRoundedRect(painter, plate, kLabelRadius, studioColor(StudioTheme::vermilion, kBadgeOpacity));
    painter.setFont(font);
    painter.setPen(whiteAt());
    painter.drawText(plate, Qt::AlignCenter, text);
}

void CameraMonitorTile::paintChip(QPainter& painter, const QRectF& face)
{
    const QFont font = studioFont(*this, StudioFontFace::system, kChipPx, QFont::DemiBold);
    const QFontMetricsF metrics(font, this);
    // plateRect takes a top-left corner, so the height is worked out first to sit the chip
    // kContentPadding above the face's bottom.
    const double plateHeight = metrics.height() + 2 * kChipPaddingV;
    const QRectF plate = plateRect(metrics, label_,
                                   QPointF(face.left() + kContentPadding, face.bottom() - kContentPadding - plateHeight),
                                   kChipPaddingH, kChipPaddingV);
    fillRoundedRect(painter, plate, kLabelRadius, blackAt(kChipOpacity));
    painter.setFont(font);
    painter.setPen(whiteAt());
    painter.drawText(plate, Qt::AlignCenter, label_);
}

void CameraMonitorTile::paintOutline(QPainter& painter, const QRectF& face)
{
    if (shownActive_)
        strokeRoundedRect(painter, face, kFaceRadius, studioColor(StudioTheme::vermilion), kActiveOutline);
    else
        strokeRoundedRect(painter, face, kFaceRadius, studioColor(StudioTheme::hairline), kIdleOutline);
}

void CameraMonitorTile::mousePressEvent(QMouseEvent* event)
{
    // The hit test uses the rounded shape, so presses in the cut-away corners are ignored.
    if (event->button() != Qt::LeftButton || !continuousRoundedRect(faceRect(), kFaceRadius).contains(event->position()))
        return;
    pressed_ = true;
    update();
}

void CameraMonitorTile::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only if the press started on the face.
    if (!pressed_)
        return;
    pressed_ = false;
    update();
    // The tile undims either way; dragging off the face before releasing cancels the selection.
    if (continuousRoundedRect(faceRect(), kFaceRadius).contains(event->position()))
        viewModel_.selectCamera(camera_);
}

} // namespace orvane
