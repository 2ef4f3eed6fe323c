#pragma once

#include "DetailRows.h"

#include <QWidget>

#include <vector>

namespace orvane {

class StudioViewModel;

// The details sheet's figures: title and value rows on the raised panel colour, read from the
// current project's metrics whenever it is drawn. The sample shows its five figures; an imported
// recording shows what this machine measured and its processor.
class DetailsFiguresBox : public QWidget {
    Q_OBJECT

public:
    explicit DetailsFiguresBox(StudioViewModel& viewModel, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The rows as shown for the current project.
    std::vector<DetailRow> rows() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double rowHeight() const;

    StudioViewModel& viewModel_;
};

} // namespace orvane
