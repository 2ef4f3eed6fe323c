/*
 * Keeps each sheet in step with its view model flag. A true flag with no open sheet builds and
 * opens one, and a false flag with a sheet open rejects it. A sheet finishing by any means sets
 * its flag back to false. QPointer clears itself once the self-deleting sheet is gone, so the next
 * true flag builds a fresh sheet.
 */
#include "StudioSheetPresenter.h"

#include "LocalDetailsSheetView.h"
#include "StudioViewModel.h"
#include "SupportSheetView.h"

namespace orvane {

StudioSheetPresenter::StudioSheetPresenter(QWidget& window, StudioViewModel& viewModel)
    : QObject(&window), window_(window), viewModel_(viewModel)
{
    connect(&viewModel_, &StudioViewModel::showDetailsSheetChanged, this, &StudioSheetPresenter::syncDetails);
    connect(&viewModel_, &StudioViewModel::showSupportSheetChanged, this, &StudioSheetPresenter::syncSupport);
    // Syncing at construction opens a sheet whose flag is already true.
    syncDetails();
    syncSupport();
}

void StudioSheetPresenter::syncDetails()
{
    // The null check keeps a repeated true signal from opening a second sheet.
    if (viewModel_.showDetailsSheet() && !details_)
        present(details_, new LocalDetailsSheetView(viewModel_, &window_), &StudioViewModel::setShowDetailsSheet);
    else if (!viewModel_.showDetailsSheet() && details_)
        details_->reject();
}

void StudioSheetPresenter::syncSupport()
{
    if (viewModel_.showSupportSheet() && !support_)
        present(support_, new SupportSheetView(viewModel_, &window_), &StudioViewModel::setShowSupportSheet);
    else if (!viewModel_.showSupportSheet() && support_)
        support_->reject();
}

void StudioSheetPresenter::present(QPointer<QDialog>& slot, QDialog* sheet,
                                   void (StudioViewModel::*clearFlag)(bool))
{
    slot = sheet;
    // The sheet deletes itself on close; the QPointer slot then becomes null.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Done, Close, Escape and closing the window all emit finished, so every way out sets the flag
    // back to false.
    connect(sheet, &QDialog::finished, &viewModel_, [this, clearFlag] { (viewModel_.*clearFlag)(false); });
    // open shows the sheet window-modally and returns at once, unlike exec.
    sheet->open();
}

StudioSheetPresenter& installStudioSheets(QWidget& window, StudioViewModel& viewModel)
{
    // The presenter's QObject parent is the window, so the window deletes it; the returned
    // reference is valid for the window's lifetime.
    return *new StudioSheetPresenter(window, viewModel);
}

} // namespace orvane
