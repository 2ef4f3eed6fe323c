#pragma once

#include <QWidget>

namespace orvane {

class CropPreviewCoordinator;

// The QPainter path of the live preview, for machines where no OpenGL context can be made:
// the same picture, crop and spring step per drawn frame as the GPU path.
class CropPreviewPainterView final : public QWidget {
    Q_OBJECT
public:
    explicit CropPreviewPainterView(CropPreviewCoordinator& coordinator, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CropPreviewCoordinator& coordinator_;
};

} // namespace orvane
