#pragma once

#include <QRectF>
#include <QWidget>

namespace orvane {

class SegmentedBar;
class StudioViewModel;

// The strip under the stage: play/pause, the playhead readout, the status line, the analysis or
// export progress while work runs, and the audio choice.
class TransportBarView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 44;

    explicit TransportBarView(StudioViewModel& viewModel, QWidget* parent = nullptr);

    // "current  /  length": the playhead, then the selected clip's duration (the episode's
    // duration when no clip is selected), both as minutes, seconds and frames.
    QString readoutText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF playButtonRect() const;
    double audioGroupLeft() const;
    void placeAudioChoice();
    void paintPlayButton(QPainter& painter);
    double paintReadout(QPainter& painter);
    double paintProgress(QPainter& painter, double right);
    void paintStatus(QPainter& painter, double left, double right);
    // The small stop button beside the export progress, right-aligned at right; returns its left.
    double paintStopButton(QPainter& painter, double right);

    StudioViewModel& viewModel_;
    SegmentedBar* audioChoice_ = nullptr;
    bool playPressed_ = false;
    // Where the stop button was last drawn; empty while no export runs.
    QRectF stopButtonRect_;
};

} // namespace orvane
