#pragma once

#include <QWidget>

namespace orvane {

class StudioViewModel;
class TapeTracksView;
class TimelineHeaderView;

// The band along the bottom of the workspace: the header with the camera-cut chips and the
// playhead readout over the two speaker tape tracks and the playhead.
class TapeTimelineDeckView : public QWidget {
    Q_OBJECT

public:
    explicit TapeTimelineDeckView(StudioViewModel& viewModel, QWidget* parent = nullptr);

    TimelineHeaderView& header() { return *header_; }
    TapeTracksView& tracks() { return *tracks_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TimelineHeaderView* header_ = nullptr;
    TapeTracksView* tracks_ = nullptr;
};

} // namespace orvane
