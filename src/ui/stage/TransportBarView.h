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
    // The button that stops a running analysis, beside its progress bar; empty while none runs.
    QRectF stopButtonRect() const;
    // The "Locate…" link after the status line while a project's recording or another of its files
    // is missing.
    QRectF locateLinkRect() const { return locateLink_; }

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
    bool stoppableWorkRuns() const;
    double progressRight() const;
    void paintStopButton(QPainter& painter);
    void paintStatus(QPainter& painter, double left, double right);

    StudioViewModel& viewModel_;
    SegmentedBar* audioChoice_ = nullptr;
    bool playPressed_ = false;
    bool stopPressed_ = false;
    QRectF locateLink_;
};

} // namespace orvane
