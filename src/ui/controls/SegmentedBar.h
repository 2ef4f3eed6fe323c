#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

namespace orvane {

// A small segmented control: one button per option, the selected one raised on white. It shows a
// selection and reports presses; the owner binds both to a view-model property.
class SegmentedBar : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedBar(QStringList options, QWidget* parent = nullptr);

    void setSelectedIndex(int index);
    int selectedIndex() const { return selected_; }
    QSize sizeHint() const override;

signals:
    // Also sent when the pressed option is already the selected one.
    void optionPressed(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::vector<QRectF> segmentRects() const;
    int segmentAt(QPointF point) const;

    QStringList options_;
    int selected_ = -1;
    int pressed_ = -1;
};

} // namespace orvane
