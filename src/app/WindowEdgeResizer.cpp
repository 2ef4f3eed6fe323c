/*
 * Makes a frameless window resizable by filtering its QWindow events. The mouse position near an
 * edge picks the edges, which drive an application override cursor, and a left press there starts
 * a system resize.
 */
#include "WindowEdgeResizer.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

namespace orvane {
namespace {

// Both axes mean a corner. Left|Top or Right|Bottom gives the falling diagonal (SizeFDiagCursor),
// and the other two corners give the rising one.
Qt::CursorShape cursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool falling = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

} // namespace

WindowEdgeResizer::WindowEdgeResizer(QWindow& window)
    : QObject(&window)
    , window_(window)
{
    window_.installEventFilter(this);
}

WindowEdgeResizer::~WindowEdgeResizer()
{
    // Pops any override cursor still pushed, so the application is not left showing a resize
    // arrow.
    showCursorFor({});
}

Qt::Edges WindowEdgeResizer::edgesAt(QPointF point) const
{
    Qt::Edges edges;
    // A maximized or full-screen window has no grips.
    if (window_.windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return edges;
    // With a 6-pixel grip on a 1480-wide window, x below 6 is the left edge and x from 1474 up is
    // the right edge. A point in both bands at a corner gets two edges.
    if (point.x() < kGripWidth)
        edges |= Qt::LeftEdge;
    if (point.x() >= window_.width() - kGripWidth)
        edges |= Qt::RightEdge;
    if (point.y() < kGripWidth)
        edges |= Qt::TopEdge;
    if (point.y() >= window_.height() - kGripWidth)
        edges |= Qt::BottomEdge;
    return edges;
}

void WindowEdgeResizer::showCursorFor(Qt::Edges edges)
{
    if (edges == cursorEdges_)
        return;
    // Qt keeps override cursors on a stack: set pushes, change replaces the top and restore pops.
    // Tracking cursorEdges_ keeps exactly one push outstanding while the pointer is over an edge.
    if (cursorEdges_ && edges)
        QGuiApplication::changeOverrideCursor(cursorFor(edges));
    else if (edges)
        QGuiApplication::setOverrideCursor(cursorFor(edges));
    else
        QGuiApplication::restoreOverrideCursor();
    cursorEdges_ = edges;
}

bool WindowEdgeResizer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only while no button is held, so a drag keeps its cursor.
        if (mouse->buttons() == Qt::NoButton)
            showCursorFor(edgesAt(mouse->position()));
        return false;
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::Edges edges = edgesAt(mouse->position());
        if (mouse->button() != Qt::LeftButton || !edges)
            return false;
        // Consumed only when the window system takes the resize over.
        return window_.startSystemResize(edges);
    }
    case QEvent::Leave:
        showCursorFor({});
        return false;
    default:
        return false;
    }
}

} // namespace orvane
