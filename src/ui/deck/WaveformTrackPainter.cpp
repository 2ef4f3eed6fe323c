/*
 * Paints one speaker track row: a label column of the fixed width kTrackLabelWidth on the left,
 * then a tape canvas that takes the rest of the row. The label column holds a circular avatar and
 * a label that is elided to fit. The canvas is painted in its own local coordinates, so the bars
 * from waveformBars or measuredBars and the x positions from cutMarkXs must be in canvas units
 * (origin at the tape's top-left). The tape is clipped to its rounded shape, and its edge is
 * stroked last, above the bars and cut marks.
 */
#include "WaveformTrackPainter.h"

#include "ContinuousCorners.h"
#include "ShapePainting.h"
#include "StudioColors.h"
#include "StudioFonts.h"
#include "StudioStills.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orvane {
namespace {

constexpr double kLabelPaddingH = 16;
constexpr double kAvatarSize = 26;
constexpr double kAvatarSpacing = 9;
constexpr double kLabelPx = 12;
constexpr double kTapeRadius = 5;
constexpr double kCentreLineOpacity = 0.28;
constexpr double kQuietBarOpacity = 0.32;
constexpr double kBarRadius = 1;
constexpr double kCutMarkOpacity = 0.22;

// Clips to the circle so the cover-scaled picture's corners never show. It then draws a one-pixel
// hairline ring outside that clip, so the ring is not cut off.
void paintAvatar(QPainter& painter, const QRectF& box, std::int64_t camera, const QImage* portrait)
{
    // Scales the picture to the box at device resolution, so it stays sharp on high-density
    // screens. For example, a 26 px box at ratio 2 gives a 52×52 image, which is then tagged with
    // ratio 2 so it draws back at 26 logical pixels.
    const double ratio = painter.device()->devicePixelRatioF();
    const QSize devicePx = (box.size() * ratio).toSize();
    painter.save();
    QPainterPath circle;
    circle.addEllipse(box);
    painter.setClipPath(circle);
    // A given portrait that holds no image gives a plain hairline disc. Without any portrait
    // pointer, the sample still of the row's camera is used instead.
    if (portrait != nullptr && portrait->isNull()) {
        painter.fillPath(circle, studioColor(StudioTheme::hairline));
    } else {
        QImage face = scaledToCover(portrait != nullptr ? *portrait : studioStillImage(studioStillName(camera)), devicePx);
        face.setDevicePixelRatio(ratio);
        painter.drawImage(box.topLeft(), face);
    }
    // Restored before the ring is drawn, so the circular clip no longer applies and the ring is
    // not half cut away.
    painter.restore();
    painter.setPen(QPen(studioColor(StudioTheme::hairline), 1.0));
    painter.setBrush(Qt::NoBrush);
    // Inset by half a pixel so the 1 px stroke falls on whole pixels inside the box.
    painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
}

void paintLabelColumn(QPainter& painter, const QPaintDevice& fontDevice, const QRectF& column,
                      const WaveformTrackRow& row, const QImage* portrait)
{
    const QRectF avatar(column.left() + kLabelPaddingH, column.center().y() - kAvatarSize / 2, kAvatarSize,
                        kAvatarSize);
    paintAvatar(painter, avatar, row.avatarCam, portrait);

    const QFont font = studioFont(fontDevice, StudioFontFace::system, kLabelPx, QFont::Medium);
    // With the column starting at x = 0, the avatar spans 16 to 42 and the text starts at 51. The
    // text ends 16 px before the column's right edge.
    const double textLeft = avatar.right() + kAvatarSpacing;
    const double textWidth = column.right() - kLabelPaddingH - textLeft;
    const QString label = QString::fromStdString(row.label);
    painter.setFont(font);
    painter.setPen(studioColor(StudioTheme::textPrimary));
    // The label is measured with fontDevice's metrics and elided on the right, so it never runs
    // past textWidth into the tape.
    painter.drawText(QRectF(textLeft, column.top(), textWidth, column.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font, &fontDevice).elidedText(label, Qt::ElideRight, textWidth));
}

void paintWaveform(QPainter& painter, const QRectF& canvas, const WaveformTrackRow& row,
                   const std::vector<CameraSwitchSegment>& spans, double totalSeconds,
                   const std::vector<WaveformBar>* measuredBars)
{
    painter.save();
    // From here on, (0, 0) is the tape's top-left corner, which matches the units of the bars and
    // cut-mark positions.
    painter.translate(canvas.topLeft());
    const QRectF local(QPointF(0, 0), canvas.size());
    painter.setClipPath(continuousRoundedRect(local, kTapeRadius));
    painter.setPen(Qt::NoPen);
    painter.fillPath(continuousRoundedRect(local, kTapeRadius), studioColor(row.tapeColor));
    // A 1 px centre line straddling half the tape's height, drawn under the bars.
    painter.fillRect(QRectF(0, local.height() / 2 - 0.5, local.width(), 1),
                     studioColor(row.waveColor, kCentreLineOpacity));

    const QColor live = studioColor(row.waveColor);
    const QColor quiet = studioColor(row.waveColor, kQuietBarOpacity);
    std::vector<WaveformBar> generated;
    // Bars are only generated from the row's seed when no measured bars were passed in. Each bar's
    // live flag picks between the full and the faded wave colour.
    if (!measuredBars)
        generated = waveformBars(local.width(), local.height(), row.seed, totalSeconds, spans);
    for (const WaveformBar& bar : measuredBars ? *measuredBars : generated)
        painter.fillPath(continuousRoundedRect(QRectF(bar.x, bar.y, bar.width, bar.height), kBarRadius),
                         bar.live ? live : quiet);

    const QColor mark = studioColor(StudioTheme::textPrimary, kCutMarkOpacity);
    // Each cut mark is a 1 px vertical line centred on its x, spanning the tape's full height.
    for (const double x : cutMarkXs(local.width(), totalSeconds, spans))
        painter.fillRect(QRectF(x - 0.5, 0, 1, local.height()), mark);

    // The edge is stroked inside the tape after the bars, so it sits on top of them and stays
    // within the clip.
    strokeRoundedRectInside(painter, local, kTapeRadius, studioColor(StudioTheme::hairline), 1.0);
    painter.restore();
}

} // namespace

void paintWaveformTrackRow(QPainter& painter, const QPaintDevice& fontDevice, const QRectF& rowRect,
                           const WaveformTrackRow& row, const std::vector<CameraSwitchSegment>& activeSpans,
                           double totalSeconds, const std::vector<WaveformBar>* measuredBars,
                           const QImage* portrait)
{
    const QRectF column(rowRect.left(), rowRect.top(), kTrackLabelWidth, rowRect.height());
    paintLabelColumn(painter, fontDevice, column, row, portrait);
    // When the row is not wider than the label column, the width is zero or negative and the tape
    // is skipped. The label is still painted.
    const double canvasWidth = waveformCanvasWidth(rowRect);
    if (canvasWidth > 0)
        paintWaveform(painter, QRectF(column.right(), rowRect.top(), canvasWidth, rowRect.height()), row,
                      activeSpans, totalSeconds, measuredBars);
}

double waveformCanvasWidth(const QRectF& rowRect)
{
    return rowRect.width() - kTrackLabelWidth;
}

} // namespace orvane
