#pragma once

#include <QPixmap>
#include <QWidget>

namespace orvane {

class StudioViewModel;
class TrackPortraits;

// The deck's tracks area: the two speaker tape tracks, each headed by its speaker's portrait, and
// the playhead across them. A press or drag
// anywhere in it seeks continuously. The tracks are cached as one layer; playback only moves the
// playhead over it.
class TapeTracksView : public QWidget {
    Q_OBJECT

public:
    static constexpr double kRowHeight = 50;
    static constexpr double kRowSpacing = 8;
    static constexpr double kVerticalPadding = 12;

    explicit TapeTracksView(StudioViewModel& viewModel, QWidget* parent = nullptr);

    // The rectangle of track row 0 (top) or 1 (bottom), label column included.
    QRectF rowRect(int row) const;
    // The recording's portraits the tracks show.
    TrackPortraits& portraits() { return *portraits_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const QPixmap& tracksLayer(double devicePixelRatio);
    void paintTracks(QPainter& painter);
    void paintPlayhead(QPainter& painter);
    void seekTo(double x);

    StudioViewModel& viewModel_;
    TrackPortraits* portraits_ = nullptr;
    QPixmap tracksCache_;
    bool seeking_ = false;
};

} // namespace orvane
