/*
 * A transparent child widget laid over the tape tracks that draws the selected highlight's band
 * and two trim handles, and turns a drag on a handle into a trim. An event filter keeps its
 * geometry equal to the tracks' rect. A press stores the edge, the highlight's rank and the
 * pointer x. Moves update only dragX_, and painting shows the edge where trimmedEdge would put it.
 * The release hands the raw seconds under the pointer to trimHighlight. Events it ignores go on to
 * the tracks beneath.
 */
#include "HighlightTrimHandles.h"

#include "ShapePainting.h"
#include "StudioColors.h"
#include "StudioViewModel.h"
#include "TapeTimelineMath.h"
#include "TapeTracksView.h"

#include <QMouseEvent>
#include <QPainter>

namespace orvane {
namespace {

constexpr double kBandOpacity = 0.10;
constexpr double kHandleRadius = 3;
constexpr double kGripLength = 10;

} // namespace

HighlightTrimHandles::HighlightTrimHandles(TapeTracksView& tracks, StudioViewModel& viewModel)
    : QWidget(&tracks), tracks_(tracks), viewModel_(viewModel)
{
    setAttribute(Qt::WA_NoSystemBackground);
    // Mouse tracking lets mouseMoveEvent change the hover cursor while no button is down.
    setMouseTracking(true);
    setGeometry(tracks_.rect());
    tracks_.installEventFilter(this);
    // Repaints when the project or the selected highlight changes, since both move the band.
    for (auto signal : {&StudioViewModel::projectChanged, &StudioViewModel::selectedHookRankChanged})
        connect(&viewModel_, signal, this, [this] { update(); });
    show();
}

bool HighlightTrimHandles::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &tracks_ && event->type() == QEvent::Resize) setGeometry(tracks_.rect());
    return QWidget::eventFilter(watched, event);
}

double HighlightTrimHandles::xForSeconds(double seconds) const
{
    return playheadX(seconds, width(), timelineTotalSeconds(viewModel_.project()));
}

double HighlightTrimHandles::secondsForX(double x) const
{
    return seekSecondsForX(x, width(), timelineTotalSeconds(viewModel_.project()));
}

std::optional<std::pair<double, double>> HighlightTrimHandles::handleXs() const
{
    const auto hook = viewModel_.selectedHook();
    if (!hook) return std::nullopt;
    double start = xForSeconds(hook->start);
    double end = xForSeconds(hook->end);
    // The dragged edge is previewed only while the selected highlight is still the one the drag
    // began on. If the selection changes mid-drag, the stored edges are drawn instead.
    if (dragging_ && draggingRank_ == hook->rank) {
        const double dragged = xForSeconds(draggedSeconds(dragX_));
        (*dragging_ == TrimEdge::start ? start : end) = dragged;
    }
    return std::make_pair(start, end);
}

double HighlightTrimHandles::draggedSeconds(double x) const
{
    const auto hook = viewModel_.selectedHook();
    if (!hook || !dragging_) return 0.0;
    const double other = *dragging_ == TrimEdge::start ? hook->end : hook->start;
    return trimmedEdge(*dragging_, secondsForX(x), other, episodeSeconds(viewModel_.project()), viewModel_.project().words);
}

std::optional<TrimEdge> HighlightTrimHandles::edgeAt(double x) const
{
    const auto xs = handleXs();
    if (!xs) return std::nullopt;
    // A handle can be grabbed within 4 + 5 = 9 px of its centre line.
    const double reach = kHandleWidth / 2 + kGrabSlack;
    const double toStart = std::abs(x - xs->first);
    const double toEnd = std::abs(x - xs->second);
    if (toStart > reach && toEnd > reach) return std::nullopt;
    // Ties go to the start handle. For example, with handles at 100 and 106, x 103 is 3 from each
    // and picks start.
    return toStart <= toEnd ? TrimEdge::start : TrimEdge::end;
}

void HighlightTrimHandles::paintEvent(QPaintEvent*)
{
    const auto xs = handleXs();
    if (!xs) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF top = tracks_.rowRect(0);
    const QRectF bottom = tracks_.rowRect(1);
    // The band reaches 4 px above the first track row and 4 px below the second.
    const double y = top.top() - 4;
    const double height = bottom.bottom() + 4 - y;
    const QColor accent = studioColor(StudioTheme::vermilion);

    // The width is clamped at zero so that an end left of the start draws no band instead of a
    // negative rect.
    painter.fillRect(QRectF(xs->first, y, std::max(0.0, xs->second - xs->first), height),
                     studioColor(StudioTheme::vermilion, kBandOpacity));
    painter.fillRect(QRectF(xs->first, y, std::max(0.0, xs->second - xs->first), 1.5), accent);
    painter.fillRect(QRectF(xs->first, y + height - 1.5, std::max(0.0, xs->second - xs->first), 1.5), accent);
    for (const double x : {xs->first, xs->second}) {
        const QRectF handle(x - kHandleWidth / 2, y, kHandleWidth, height);
        fillRoundedRect(painter, handle, kHandleRadius, accent);
        painter.setPen(QPen(QColor(255, 255, 255, 220), 1.0));
        const double mid = handle.center().y();
        // Two white grip lines, 3 apart and 10 long, are centred on each handle.
        for (const double dx : {-1.5, 1.5})
            painter.drawLine(QPointF(x + dx, mid - kGripLength / 2), QPointF(x + dx, mid + kGripLength / 2));
    }
}

void HighlightTrimHandles::mousePressEvent(QMouseEvent* event)
{
    const auto edge = event->button() == Qt::LeftButton ? edgeAt(event->position().x()) : std::nullopt;
    const auto hook = viewModel_.selectedHook();
    if (!edge || !hook) {
        // An ignored event goes on to the parent tracks, so presses away from a handle, and
        // right-button presses, seek.
        event->ignore(); // the tracks seek
        return;
    }
    dragging_ = edge;
    draggingRank_ = hook->rank;
    dragX_ = event->position().x();
    update();
}

void HighlightTrimHandles::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) {
        setCursor(edgeAt(event->position().x()) ? Qt::SizeHorCursor : Qt::ArrowCursor);
        // Hover moves are also passed on, so the tracks still receive them.
        event->ignore();
        return;
    }
    dragX_ = event->position().x();
    update();
}

void HighlightTrimHandles::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_) {
        event->ignore();
        return;
    }
    const TrimEdge edge = *dragging_;
    // The rank is captured at press time, so the trim goes to the highlight the drag began on even
    // if the selection has moved since.
    const qint64 rank = draggingRank_;
    const double seconds = secondsForX(event->position().x());
    // The drag state is cleared before the call, so any repaint it triggers draws the stored edges
    // rather than the drag preview.
    dragging_.reset();
    viewModel_.trimHighlight(rank, edge, seconds);
    update();
}

} // namespace orvane
