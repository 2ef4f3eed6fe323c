#pragma once

#include <QObject>

class QWindow;

namespace orvane {

// Gives a frameless window resizable edges: near an edge the pointer shows a resize cursor, and a
// press there hands the resize to the window system. Watches the window's own events, ahead of
// the widgets that cover its edges.
class WindowEdgeResizer : public QObject {
    Q_OBJECT

public:
    static constexpr int kGripWidth = 6;

    explicit WindowEdgeResizer(QWindow& window);
    ~WindowEdgeResizer() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Qt::Edges edgesAt(QPointF point) const;
    void showCursorFor(Qt::Edges edges);

    QWindow& window_;
    Qt::Edges cursorEdges_;
};

} // namespace orvane
