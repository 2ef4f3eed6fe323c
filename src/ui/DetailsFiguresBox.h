#pragma once

#include <QWidget>

namespace orvane {

class StudioViewModel;

// The details sheet's figures: five title and value rows on the raised panel colour, read from the
// current project's metrics whenever it is drawn.
class DetailsFiguresBox : public QWidget {
    Q_OBJECT

public:
    explicit DetailsFiguresBox(StudioViewModel& viewModel, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double rowHeight() const;

    StudioViewModel& viewModel_;
};

} // namespace orvane
