/*
 * Draws a row of text segments on a rounded track and turns a left press and release on the same
 * segment into optionPressed. Layout is recomputed from the font on every call to segmentRects,
 * and that one result drives sizing, hit testing and painting. A segment's width depends on
 * whether it is selected.
 */
#include "SegmentedBar.h"

#include "ShapePainting.h"
#include "StudioColors.h"
#include "StudioFonts.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace orvane {
namespace {

constexpr double kTextPx = 11.5;
constexpr double kSegmentPaddingH = 10;
constexpr double kSegmentHeight = 24;
constexpr double kSegmentSpacing = 2;
constexpr double kTrackPadding = 2;
constexpr double kTrackRadius = 7;
constexpr double kSegmentRadius = 5;

QFont::Weight weightFor(bool selected)
{
    return selected ? QFont::DemiBold : QFont::Normal;
}

} // namespace

SegmentedBar::SegmentedBar(QStringList options, QWidget* parent)
    : QWidget(parent)
    , options_(std::move(options))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SegmentedBar::setSelectedIndex(int index)
{
    if (index == selected_)
        return;
    selected_ = index;
    // The selected title is set heavier, so the segments' widths change with it.
    updateGeometry();
    update();
}

// Each segment is its text advance plus 10 on each side, 24 tall, with 2 between segments and 2 of
// track padding. For example, texts 30 and 40 wide give rects at x 2 (width 50) and x 54 (width
// 60).
std::vector<QRectF> SegmentedBar::segmentRects() const
{
    std::vector<QRectF> rects;
    double x = kTrackPadding;
    for (int i = 0; i < options_.size(); ++i) {
        const QFontMetricsF metrics(studioFont(*this, StudioFontFace::system, kTextPx, weightFor(i == selected_)), this);
        const double segmentWidth = metrics.horizontalAdvance(options_.at(i)) + 2 * kSegmentPaddingH;
        rects.emplace_back(x, kTrackPadding, segmentWidth, kSegmentHeight);
        x += segmentWidth + kSegmentSpacing;
    }
    return rects;
}

QSize SegmentedBar::sizeHint() const
{
    const auto rects = segmentRects();
    const double contentWidth = rects.empty() ? 0.0 : rects.back().right();
    // With the example above, the last right edge is 114, so the hint is 116 × 28. With no options
    // the hint is 2 × 28.
    return {qCeil(contentWidth + kTrackPadding), qCeil(kSegmentHeight + 2 * kTrackPadding)};
}

int SegmentedBar::segmentAt(QPointF point) const
{
    const auto rects = segmentRects();
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(point))
            return static_cast<int>(i);
    // -1 means the point lies in a gap, in the padding, or outside every segment.
    return -1;
}

void SegmentedBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track is as wide as the segments need, not as wide as the widget, so any extra width
    // given by a layout stays unpainted.
    const QRectF track(0, 0, sizeHint().width(), height());
    fillRoundedRect(painter, track, kTrackRadius, studioColor(StudioTheme::canvas));
    const auto rects = segmentRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const bool selected = static_cast<int>(i) == selected_;
        // When selected_ is -1, no segment is raised and all texts use the normal weight.
        if (selected)
            fillRoundedRect(painter, rects[i], kSegmentRadius, studioColor(StudioTheme::elevated));
        painter.setOpacity(static_cast<int>(i) == pressed_ ? 0.6 : 1.0);
        painter.setFont(studioFont(*this, StudioFontFace::system, kTextPx, weightFor(selected)));
        painter.setPen(studioColor(selected ? StudioTheme::textPrimary : StudioTheme::textSecondary));
        painter.drawText(rects[i], Qt::AlignCenter, options_.at(static_cast<int>(i)));
        painter.setOpacity(1.0);
    }
    strokeRoundedRectInside(painter, track, kTrackRadius, studioColor(StudioTheme::hairline), 1.0);
}

void SegmentedBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press between segments stores -1, so that press can never emit.
    pressed_ = segmentAt(event->position());
    update();
}

void SegmentedBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Any button's release clears the press highlight, but only a left release over the segment
    // that was pressed emits.
    const int pressed = pressed_;
    pressed_ = -1;
    update();
    if (event->button() == Qt::LeftButton && pressed >= 0 && segmentAt(event->position()) == pressed)
        emit optionPressed(pressed);
}

} // namespace orvane
