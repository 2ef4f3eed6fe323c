#pragma once

#include <QWidget>

class QScrollArea;

namespace orvane {

class InspectorColumn;
class StudioViewModel;

// The right-hand column of the workspace: the fixed "Inspector" heading over a scrolling column of
// switches, meter, framing, exports and links.
class StudioInspectorView : public QWidget {
    Q_OBJECT

public:
    explicit StudioInspectorView(StudioViewModel& viewModel, QWidget* parent = nullptr);

    InspectorColumn& column() { return *column_; }
    QScrollArea& scrollArea() { return *scrollArea_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double headingHeight() const;

    QScrollArea* scrollArea_ = nullptr;
    InspectorColumn* column_ = nullptr;
};

} // namespace orvane
