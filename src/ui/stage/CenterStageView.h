#pragma once

#include <QRectF>
#include <QWidget>

#include <array>

namespace orvane {

class CameraMonitorFeed;
class CameraMonitorTile;
class LivePreviewBox;
class StudioViewModel;
class TransportBarView;

// The centre column: the 2 x 2 camera wall under "Stage", the vertical preview under "Live
// Preview", and the transport bar along the bottom.
class CenterStageView : public QWidget {
    Q_OBJECT

public:
    explicit CenterStageView(StudioViewModel& viewModel, QWidget* parent = nullptr);

    LivePreviewBox& previewBox() { return *previewBox_; }
    const std::array<CameraMonitorTile*, 4>& monitors() const { return monitors_; }
    CameraMonitorFeed& monitorFeed() { return *monitorFeed_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double headingHeight() const;

    std::array<CameraMonitorTile*, 4> monitors_{};
    LivePreviewBox* previewBox_ = nullptr;
    TransportBarView* transport_ = nullptr;
    CameraMonitorFeed* monitorFeed_ = nullptr;
    QRectF stageHeading_;
    QRectF previewHeading_;
};

} // namespace orvane
