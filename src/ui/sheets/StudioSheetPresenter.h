#pragma once

#include <QObject>
#include <QPointer>

class QDialog;
class QWidget;

namespace orvane {

class StudioViewModel;

// Presents the details and support sheets over a window while the view model's showDetailsSheet or
// showSupportSheet is true. Each presentation builds a new sheet; dismissing a sheet by any means
// sets its flag back to false, and clearing the flag closes the sheet.
class StudioSheetPresenter : public QObject {
    Q_OBJECT

public:
    StudioSheetPresenter(QWidget& window, StudioViewModel& viewModel);

    QDialog* detailsSheet() const { return details_; }
    QDialog* supportSheet() const { return support_; }

private:
    void syncDetails();
    void syncSupport();
    void present(QPointer<QDialog>& slot, QDialog* sheet, void (StudioViewModel::*clearFlag)(bool));

    QWidget& window_;
    StudioViewModel& viewModel_;
    QPointer<QDialog> details_;
    QPointer<QDialog> support_;
};

// Makes a presenter owned by the window.
StudioSheetPresenter& installStudioSheets(QWidget& window, StudioViewModel& viewModel);

} // namespace orvane
