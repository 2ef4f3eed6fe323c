#pragma once

#include "ProjectEditing.h"

#include <QWidget>

#include <optional>

namespace orvane {

class StudioViewModel;
class TapeTracksView;

// The selected highlight's range over the tape tracks of the studio window, with a handle at each
// end that trims it by dragging (snapping to word boundaries within 0.3 s, never shorter than
// 1 s, never past the episode). Presses away from the handles fall through to the tracks, which
// seek. Render runs draw the tracks without it.
class HighlightTrimHandles : public QWidget {
    Q_OBJECT

public:
    static constexpr double kHandleWidth = 8;
    static constexpr double kGrabSlack = 5;

    HighlightTrimHandles(TapeTracksView& tracks, StudioViewModel& viewModel);

    // x of the start and end handles in the tracks' coordinates; absent without a selected highlight.
    std::optional<std::pair<double, double>> handleXs() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double xForSeconds(double seconds) const;
    double secondsForX(double x) const;
    std::optional<TrimEdge> edgeAt(double x) const;
    double draggedSeconds(double x) const;

    TapeTracksView& tracks_;
    StudioViewModel& viewModel_;
    std::optional<TrimEdge> dragging_;
    qint64 draggingRank_ = 0;
    double dragX_ = 0.0;
};

} // namespace orvane
