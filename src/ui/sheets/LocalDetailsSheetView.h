#pragma once

#include <QDialog>

namespace orvane {

class StudioButton;
class StudioViewModel;

// The local processing figures of the current episode and the promise that nothing leaves the
// machine. A window-modal sheet, built afresh for every presentation; "Done" closes it.
class LocalDetailsSheetView : public QDialog {
    Q_OBJECT

public:
    explicit LocalDetailsSheetView(StudioViewModel& viewModel, QWidget* parent = nullptr);

    StudioButton& doneButton() { return *done_; }
    StudioButton& clearCacheButton() { return *clearCache_; }

private:
    StudioButton* done_ = nullptr;
    StudioButton* clearCache_ = nullptr;
};

} // namespace orvane
