#pragma once

#include "CropFramingMode.h"

#include <QRectF>
#include <QWidget>

namespace orvane {

class StudioViewModel;

// The inspector's 9:16 framing choice: "Single", "Split" and "Wide" in three equal shares, the one
// matching the view model's cropMode raised on white. A press sets cropMode, also when it already
// has that value.
class FramingControl : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 34;

    explicit FramingControl(StudioViewModel& viewModel, QWidget* parent = nullptr);

    QRectF optionRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int optionAt(QPointF point) const;
    void paintOption(QPainter& painter, int index);

    StudioViewModel& viewModel_;
    int pressed_ = -1;
};

} // namespace orvane
