/*
 * Paints the analogue VU meter in two layers: a cached pixmap with the shadow, face, scale and
 * labels, and the needle and pivot drawn fresh over it on every paint. faceLayer rebuilds the
 * cache when it is empty, which resizeEvent causes, or when the device pixel ratio changes;
 * setLevel and setCleanActive only change state and schedule a repaint. All face drawing happens
 * in face coordinates, translated past the shadow bleed and clipped to the rounded face, with
 * positions taken from the VuMeterMath helpers.
 */
#include "AnalogVUMeterView.h"

#include "ContinuousCorners.h"
#include "ImageBlur.h"
#include "ShapePainting.h"
#include "StudioColors.h"
#include "StudioFonts.h"
#include "VuMeterMath.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace orvane {
namespace {

constexpr double kCornerRadius = 7;
constexpr double kOutlineWidth = 1.5;
constexpr double kScaleArcWidth = 1.4;
constexpr double kScaleArcOpacity = 0.8;
constexpr double kRedZoneWidth = 2.2;
constexpr double kTickWidth = 1.1;
constexpr double kTickOpacity = 0.7;
constexpr double kMajorTickLength = 6.5;
constexpr double kMinorTickLength = 4;
constexpr double kTickOvershoot = 1.5;
constexpr double kLabelDistance = 11.5;
constexpr double kLabelPx = 8.5;
constexpr double kVuPx = 10.5;
constexpr double kVuOpacity = 0.65;
constexpr double kNeedleWidth = 1.8;
constexpr double kPivotOpacity = 0.85;
constexpr double kShadowOpacity = 0.07;
constexpr double kShadowRadius = 2;
constexpr double kShadowOffsetY = 1;
// The one colour of the meter outside the palette: the warm foot of the face gradient.
const QColor kFaceGradientFoot = QColor::fromRgbF(0.914f, 0.875f, 0.776f);

// Qt measures arc angles counter-clockwise with y up; the meter's angles run clockwise with y down.
void addArc(QPainterPath& path, const VuScaleGeometry& scale, double fromDegrees, double toDegrees)
{
    // Bounding square of the scale circle, which arcMoveTo and arcTo need.
    const QRectF circle(scale.centre.x() - scale.radius, scale.centre.y() - scale.radius,
                        2 * scale.radius, 2 * scale.radius);
    // The start angle and the sweep are both negated; e.g. -124 to -74 starts at Qt's 124 and
    // sweeps -50, which is clockwise on screen.
    path.arcMoveTo(circle, -fromDegrees);
    path.arcTo(circle, -fromDegrees, -(toDegrees - fromDegrees));
}

void strokeArc(QPainter& painter, const VuScaleGeometry& scale, double fromDegrees, double toDegrees,
               const QColor& color, double width)
{
    QPainterPath path;
    addArc(path, scale, fromDegrees, toDegrees);
    // Flat caps end each arc exactly at its angle, so the grey arc and the red zone meet without
    // overlapping.
    painter.strokePath(path, QPen(color, width, Qt::SolidLine, Qt::FlatCap));
}

} // namespace

AnalogVUMeterView::AnalogVUMeterView(QWidget* parent) : QWidget(parent)
{
    // Clicks pass through to whatever lies under the meter.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect AnalogVUMeterView::meterGeometry(const QRect& faceRect)
{
    // The inverse of faceRect, growing the face by 3 on each side; e.g. a face at (10,10) sized
    // 200×100 gives a widget at (7,7) sized 206×106.
    return faceRect.adjusted(-kShadowBleed, -kShadowBleed, kShadowBleed, kShadowBleed);
}

void AnalogVUMeterView::setLevel(double level)
{
    // An unchanged value skips the repaint.
    if (level == level_)
        return;
    level_ = level;
    update();
}

void AnalogVUMeterView::setCleanActive(bool active)
{
    if (active == cleanActive_)
        return;
    cleanActive_ = active;
    update();
}

QRectF AnalogVUMeterView::faceRect() const
{
    return QRectF(rect()).adjusted(kShadowBleed, kShadowBleed, -kShadowBleed, -kShadowBleed);
}

void AnalogVUMeterView::resizeEvent(QResizeEvent*)
{
    // The cache still has the old size, so dropping it makes the next paint rebuild it.
    faceCache_ = QPixmap();
}

void AnalogVUMeterView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double ratio = painter.device()->devicePixelRatioF();
    painter.drawPixmap(0, 0, faceLayer(ratio));

    const QRectF face = faceRect();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(face.topLeft());
    // The clip keeps the needle inside the rounded face and cuts off the lower half of the pivot
    // at the bottom edge.
    painter.setClipPath(continuousRoundedRect(QRectF(QPointF(0, 0), face.size()), kCornerRadius));
    paintNeedle(painter, face.size());
    paintPivot(painter, face.size());
}

QPixmap AnalogVUMeterView::faceLayer(double devicePixelRatio)
{
    // A change of device pixel ratio, such as a move to another screen, also rebuilds the layer.
    if (!faceCache_.isNull() && faceCache_.devicePixelRatio() == devicePixelRatio)
        return faceCache_;
    QPixmap layer((QSizeF(size()) * devicePixelRatio).toSize());
    layer.setDevicePixelRatio(devicePixelRatio);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow is drawn before the translation, in widget coordinates, because it reaches into
    // the bleed around the face.
    paintShadow(painter, devicePixelRatio);

    const QRectF face = faceRect();
    painter.translate(face.topLeft());
    painter.setClipPath(continuousRoundedRect(QRectF(QPointF(0, 0), face.size()), kCornerRadius));
    paintFace(painter, face.size());
    paintScale(painter, face.size());
    paintLabels(painter, face.size());
    painter.end();
    faceCache_ = layer;
    return faceCache_;
}

void AnalogVUMeterView::paintShadow(QPainter& painter, double devicePixelRatio)
{
    QImage shape((QSizeF(size()) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(devicePixelRatio);
    shape.fill(Qt::transparent);
    {
        QPainter shapePainter(&shape);
        // The shape is the face moved 1 down, so the blurred shadow shows more below than above.
        fillRoundedRect(shapePainter, faceRect().translated(0, kShadowOffsetY), kCornerRadius,
                        blackAt(kShadowOpacity));
    }
    // Half the shadow radius in device pixels goes to the blur; e.g. at ratio 2 that is 2.
    QImage blurred = gaussianBlurred(shape, kShadowRadius * devicePixelRatio / 2.0);
    blurred.setDevicePixelRatio(devicePixelRatio);
    painter.drawImage(QPointF(0, 0), blurred);
}

void AnalogVUMeterView::paintFace(QPainter& painter, const QSizeF& size)
{
    const QRectF face(QPointF(0, 0), size);
    QLinearGradient gradient(QPointF(0, 0), QPointF(0, size.height()));
    gradient.setColorAt(0, studioColor(StudioTheme::vuPaper));
    gradient.setColorAt(1, kFaceGradientFoot);
    painter.fillPath(continuousRoundedRect(face, kCornerRadius), gradient);
    strokeRoundedRectInside(painter, face, kCornerRadius, studioColor(StudioTheme::vuShadow), kOutlineWidth);
}

void AnalogVUMeterView::paintScale(QPainter& painter, const QSizeF& size)
{
    // With the centre 28 below the face and a radius of the height less 2, the top of the arc sits
    // 30 below the face's top edge.
    const VuScaleGeometry scale = vuScaleGeometry(size.width(), size.height());
    strokeArc(painter, scale, kVuScaleStartDegrees, kVuRedZoneStartDegrees,
              studioColor(StudioTheme::textPrimary, kScaleArcOpacity), kScaleArcWidth);
    strokeArc(painter, scale, kVuRedZoneStartDegrees, kVuScaleEndDegrees,
              studioColor(StudioTheme::vermilion), kRedZoneWidth);
    for (int i = 0; i < kVuTickCount; ++i) {
        const double angle = vuTickAngleDegrees(i);
        // Even ticks are long and odd ones short, giving six long and five short over the 11
        // ticks.
        const double length = i % 2 == 0 ? kMajorTickLength : kMinorTickLength;
        const QColor color = vuTickIsRed(i) ? studioColor(StudioTheme::vermilion)
                                            : studioColor(StudioTheme::textPrimary, kTickOpacity);
        painter.setPen(QPen(color, kTickWidth, Qt::SolidLine, Qt::FlatCap));
        // Each tick runs from inside the arc to 1.5 beyond it, so it crosses the stroke.
        painter.drawLine(scale.pointAt(angle, scale.radius - length),
                         scale.pointAt(angle, scale.radius + kTickOvershoot));
    }
}

void AnalogVUMeterView::paintLabels(QPainter& painter, const QSizeF& size)
{
    const VuScaleGeometry scale = vuScaleGeometry(size.width(), size.height());
    struct ScaleLabel {
        QString text;
        double degrees;
        QColor color;
    };
    const ScaleLabel labels[] = {
        {QStringLiteral("-20"), kVuScaleStartDegrees, studioColor(StudioTheme::textSecondary)},
        {QStringLiteral("0"), kVuRedZoneStartDegrees, studioColor(StudioTheme::textPrimary)},
        {QStringLiteral("+3"), kVuScaleEndDegrees, studioColor(StudioTheme::vermilion)},
    };
    const auto drawCentred = [&painter](const QString& text, QPointF centre) {
        // An 80 by 40 box centred on the point, with the text centred in it, puts the middle of
        // the label on the point.
        painter.drawText(QRectF(centre.x() - 40, centre.y() - 20, 80, 40), Qt::AlignCenter, text);
    };
    painter.setFont(studioFont(*this, StudioFontFace::monospaced, kLabelPx, QFont::Bold));
    for (const ScaleLabel& label : labels) {
        painter.setPen(label.color);
        // Labels sit 11.5 outside the arc at the scale's start, at the red zone's start and at its
        // end.
        drawCentred(label.text, scale.pointAt(label.degrees, scale.radius + kLabelDistance));
    }
    painter.setFont(studioFont(*this, StudioFontFace::serif, kVuPx, QFont::Bold));
    painter.setPen(studioColor(StudioTheme::textPrimary, kVuOpacity));
    drawCentred(QStringLiteral("VU"), QPointF(0.16 * size.width(), 0.78 * size.height()));
}

void AnalogVUMeterView::paintNeedle(QPainter& painter, const QSizeF& size)
{
    const VuScaleGeometry scale = vuScaleGeometry(size.width(), size.height());
    const QColor color = cleanActive_ ? studioColor(StudioTheme::vermilion)
                                      : studioColor(StudioTheme::textPrimary);
    painter.setPen(QPen(color, kNeedleWidth, Qt::SolidLine, Qt::FlatCap));
    // The needle starts at the scale centre below the face, where the clip hides it, and stops 1
    // short of the arc.
    painter.drawLine(scale.centre, scale.pointAt(vuNeedleAngleDegrees(level_), scale.radius - 1));
}

void AnalogVUMeterView::paintPivot(QPainter& painter, const QSizeF& size)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(studioColor(StudioTheme::textPrimary, kPivotOpacity));
    // A 14 by 12 ellipse centred on the bottom edge, of which the clip leaves only the upper half.
    painter.drawEllipse(QRectF(size.width() / 2 - 7, size.height() - 6, 14, 12));
}

} // namespace orvane
