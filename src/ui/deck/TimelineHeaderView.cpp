/*
 * Paints the deck header and seeks when a camera chip is clicked. layoutChips computes chipRects_
 * from the project's segments. It places them after the two titles and stops before the space kept
 * for the readout; it runs on resize and on every project change. chipsLeft_, which it sets, is
 * also the right edge of the subtitle in paintTitles. A press records pressedChip_, and the
 * release seeks only if it ends on that same chip.
 */
#include "TimelineHeaderView.h"

#include "ShapePainting.h"
#include "StudioColors.h"
#include "StudioFonts.h"
#include "StudioViewModel.h"
#include "TapeTimelineMath.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace orvane {
namespace {

constexpr double kPaddingH = 18;
constexpr double kSpacing = 12;
constexpr double kTitlePx = 14;
constexpr double kSubtitlePx = 12;
constexpr double kChipPx = 11.5;
constexpr double kChipSpacing = 6;
constexpr double kChipPaddingH = 10;
constexpr double kChipHeight = 24;
constexpr double kChipRadius = 6;
constexpr double kReadoutPx = 12.5;
constexpr double kPressedOpacity = 0.6;

const QString kTitle = QStringLiteral("Timeline");
const QString kSubtitle = QStringLiteral("Camera Cuts");

// Layout and painting both use this text, so measured and drawn widths agree; camera 3 gives "Cam
// 3".
QString chipText(const CameraSwitchSegment& segment)
{
    return QStringLiteral("Cam %1").arg(segment.camera);
}

} // namespace

TimelineHeaderView::TimelineHeaderView(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The number and labels of chips follow the segments, so they are laid out again before
    // repainting.
    connect(&viewModel_, &StudioViewModel::projectChanged, this, [this] {
        layoutChips();
        update();
    });
    // The readout and the active chip follow the playhead, but chip positions do not, so only a
    // repaint is needed.
    connect(&viewModel_, &StudioViewModel::playheadSecondsChanged, this, [this] { update(); });
}

QString TimelineHeaderView::readoutText() const
{
    return QString::fromStdString(StudioTheme::formatPreciseTimecode(viewModel_.playheadSeconds()));
}

double TimelineHeaderView::readoutLeft() const
{
    // Measured at the timeline's end, the widest time the readout shows in normal use, so the chips
    // keep their places while the playhead moves.
    const QString widest = QString::fromStdString(
        StudioTheme::formatPreciseTimecode(timelineTotalSeconds(viewModel_.project())));
    const QFontMetricsF metrics(studioFont(*this, StudioFontFace::monospaced, kReadoutPx, QFont::DemiBold), this);
    // The readout's reserved left edge: the right padding less the width of the timecode at the
    // timeline's total length.
    return width() - kPaddingH - metrics.horizontalAdvance(widest);
}

void TimelineHeaderView::layoutChips()
{
    const QFontMetricsF title(studioFont(*this, StudioFontFace::system, kTitlePx, QFont::DemiBold), this);
    const QFontMetricsF subtitle(studioFont(*this, StudioFontFace::system, kSubtitlePx, QFont::Medium), this);
    // Chips start after 18 + title width + 12 + subtitle width + 12.
    chipsLeft_ = kPaddingH + title.horizontalAdvance(kTitle) + kSpacing + subtitle.horizontalAdvance(kSubtitle) + kSpacing;

    // Sized for the semibold face, so a chip does not change width when it becomes active.
    const QFontMetricsF chip(studioFont(*this, StudioFontFace::system, kChipPx, QFont::DemiBold), this);
    // The last chip must end at least kSpacing before the readout.
    const double limit = readoutLeft() - kSpacing;
    // Vertically centred: in the 44-point header a 24-point chip has its top at 10.
    const double top = (height() - kChipHeight) / 2.0;
    chipRects_.clear();
    double x = chipsLeft_;
    for (const CameraSwitchSegment& segment : viewModel_.project().cameraSegments) {
        // Text width is rounded up to whole points and padded 10 each side: a 30.2-point label
        // gives 31 + 20 = 51.
        const double chipWidth = std::ceil(chip.horizontalAdvance(chipText(segment))) + 2 * kChipPaddingH;
        // Stopping at the first chip that does not fit keeps chipRects_[i] matched to segment i;
        // later segments get no chip.
        if (x + chipWidth > limit)
            break;
        chipRects_.emplace_back(x, top, chipWidth, kChipHeight);
        x += chipWidth + kChipSpacing;
    }
}

void TimelineHeaderView::resizeEvent(QResizeEvent*)
{
    layoutChips();
}

void TimelineHeaderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), studioColor(StudioTheme::deck));
    // A one-point hairline along the bottom edge.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), studioColor(StudioTheme::hairline));
    painter.setRenderHint(QPainter::Antialiasing);
    paintTitles(painter);
    paintChips(painter);
    paintReadout(painter);
}

void TimelineHeaderView::paintTitles(QPainter& painter)
{
    const QFont titleFont = studioFont(*this, StudioFontFace::system, kTitlePx, QFont::DemiBold);
    const double titleWidth = QFontMetricsF(titleFont, this).horizontalAdvance(kTitle);
    painter.setFont(titleFont);
    painter.setPen(studioColor(StudioTheme::textPrimary));
    // One extra point of width keeps rounding from clipping the title.
    painter.drawText(QRectF(kPaddingH, 0, titleWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, kTitle);

    painter.setFont(studioFont(*this, StudioFontFace::system, kSubtitlePx, QFont::Medium));
    painter.setPen(studioColor(StudioTheme::textSecondary));
    const double subtitleLeft = kPaddingH + titleWidth + kSpacing;
    // The subtitle's box ends where the chips begin.
    painter.drawText(QRectF(subtitleLeft, 0, chipsLeft_ - subtitleLeft, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     kSubtitle);
}

void TimelineHeaderView::paintChips(QPainter& painter)
{
    const auto& segments = viewModel_.project().cameraSegments;
    const auto shown = viewModel_.activeSegmentIndex();
    // Bounded by both lists, so painting keeps within the segments even if chipRects_ is out of
    // step with them.
    for (std::size_t i = 0; i < chipRects_.size() && i < segments.size(); ++i) {
        const QRectF chip = chipRects_[i];
        const bool isActive = shown == i;
        painter.save();
        // The chip under a press is dimmed until the release.
        if (static_cast<int>(i) == pressedChip_)
            painter.setOpacity(kPressedOpacity);
        fillRoundedRect(painter, chip, kChipRadius,
                        studioColor(isActive ? StudioTheme::panel : StudioTheme::canvas));
        strokeRoundedRectInside(painter, chip, kChipRadius,
                                studioColor(isActive ? StudioTheme::vermilion : StudioTheme::hairlineStrong), 1.0);
        // Inactive chips use the medium weight; widths were measured for the demibold face, so
        // either weight fits.
        painter.setFont(studioFont(*this, StudioFontFace::system, kChipPx, isActive ? QFont::DemiBold : QFont::Medium));
        painter.setPen(studioColor(isActive ? StudioTheme::vermilion : StudioTheme::textPrimary));
        painter.drawText(chip, Qt::AlignCenter, chipText(segments[i]));
        painter.restore();
    }
}

void TimelineHeaderView::paintReadout(QPainter& painter)
{
    painter.setFont(studioFont(*this, StudioFontFace::monospaced, kReadoutPx, QFont::DemiBold));
    painter.setPen(studioColor(StudioTheme::textPrimary));
    // Right-aligned within the padding, the same edge readoutLeft measures from.
    painter.drawText(QRectF(0, 0, width() - kPaddingH, height()), Qt::AlignRight | Qt::AlignVCenter, readoutText());
}

int TimelineHeaderView::chipAt(QPointF point) const
{
    // The first rectangle containing the point wins; -1 means no chip.
    for (std::size_t i = 0; i < chipRects_.size(); ++i)
        if (chipRects_[i].contains(point))
            return static_cast<int>(i);
    return -1;
}

void TimelineHeaderView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press outside every chip stores -1, so the matching release does nothing.
    pressedChip_ = chipAt(event->position());
    update();
}

void TimelineHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = pressedChip_;
    // Cleared before any check, so the dimmed state ends on every release, whatever the button or
    // position.
    pressedChip_ = -1;
    update();
    const auto& segments = viewModel_.project().cameraSegments;
    // The release must land on the chip that was pressed, and the index must still name a segment
    // in case the project changed meanwhile.
    if (pressed < 0 || pressed != chipAt(event->position()) || static_cast<std::size_t>(pressed) >= segments.size())
        return;
    // Seeks 0.15 s past the segment start, inside it rather than on the boundary it shares with
    // the previous segment.
    viewModel_.seek(segments[static_cast<std::size_t>(pressed)].start + kChipSeekOffsetSeconds);
}

} // namespace orvane
