#pragma once

#include "StudioStills.h"

#include <QString>
#include <QWidget>

namespace orvane {

class CameraMonitorFeed;
class StudioViewModel;

// One monitor of the stage wall: the camera's picture (the recording's cut from the feed when one
// is open, else the sample's still), the active outline, badge and crop marker, and the caption
// chip. Clicking it asks the view model for that camera.
class CameraMonitorTile : public QWidget {
    Q_OBJECT

public:
    // The outline runs along the face's edge, so half of it lies outside the face; the widget
    // reaches this far beyond the face to hold it.
    static constexpr int kOutlineBleed = 1;

    CameraMonitorTile(StudioViewModel& viewModel, qint64 camera, QString label, QWidget* parent = nullptr,
                      CameraMonitorFeed* feed = nullptr);

    qint64 camera() const { return camera_; }
    // Active: cameras 1 and 2 in split framing, otherwise the view model's active camera.
    bool isActive() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF faceRect() const;
    void refreshActive();
    void paintStill(QPainter& painter, const QRectF& face);
    QPixmap facePicture(QSize devicePx);
    void paintCropMarker(QPainter& painter, const QRectF& face);
    void paintBadge(QPainter& painter, const QRectF& face);
    void paintChip(QPainter& painter, const QRectF& face);
    void paintOutline(QPainter& painter, const QRectF& face);

    StudioViewModel& viewModel_;
    qint64 camera_ = 1;
    QString label_;
    bool shownActive_ = false;
    bool pressed_ = false;
    CoverStillCache stills_;
    CameraMonitorFeed* feed_ = nullptr;
};

} // namespace orvane
