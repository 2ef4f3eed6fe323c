#pragma once

#include <QRectF>
#include <QWidget>

#include <vector>

namespace orvane {

class StudioViewModel;

// The deck's header: "Timeline", "Camera Cuts", one chip per camera segment (the active one in
// vermilion) and the playhead readout. Pressing a chip seeks just inside its segment.
class TimelineHeaderView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 44;

    explicit TimelineHeaderView(StudioViewModel& viewModel, QWidget* parent = nullptr);

    // Chip rectangles in segment order; chips that do not fit before the readout are left out.
    const std::vector<QRectF>& chipRects() const { return chipRects_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layoutChips();
    QString readoutText() const;
    double readoutLeft() const;
    int chipAt(QPointF point) const;
    void paintTitles(QPainter& painter);
    void paintChips(QPainter& painter);
    void paintReadout(QPainter& painter);

    StudioViewModel& viewModel_;
    double chipsLeft_ = 0.0;
    std::vector<QRectF> chipRects_;
    int pressedChip_ = -1;
};

} // namespace orvane
