/*
 * Sets up the frameless studio window. Its workspace view receives the menu bar, the live crop
 * preview, the sheets, the playback shortcut and episode editing, and resizeEvent keeps it filling
 * the whole window.
 */
#include "StudioWindow.h"

#include "CenterStageView.h"
#include "CropPreviewWidget.h"
#include "EpisodeEditing.h"
#include "LiveCropPreview.h"
#include "LivePreviewBox.h"
#include "PlaybackShortcut.h"
#include "StudioMenu.h"
#include "StudioSheetPresenter.h"
#include "StudioStills.h"
#include "StudioWorkspaceView.h"
#include "WindowEdgeResizer.h"

#include <QGuiApplication>
#include <QDialog>
#include <QScreen>
#include <QWindow>

namespace orvane {

StudioWindow::StudioWindow(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , workspace_(new StudioWorkspaceView(viewModel, this))
{
    setMinimumSize(kMinimumSize);
    resize(kDefaultSize);
    setWindowIcon(QIcon(QPixmap::fromImage(studioAppIcon())));
    workspace_->setMenuBar(createStudioMenuBar(viewModel, *this));
    workspace_->stage().previewBox().setLivePreviewWidget(createLiveCropPreview(viewModel));
    installStudioSheets(*this, viewModel);
    installPlaybackShortcut(*this, viewModel);
    installEpisodeEditing(*this, *workspace_, viewModel);
}

void StudioWindow::showCentred()
{
    // winId() creates the native window now. That makes windowHandle() non-null, so the edge
    // resizer, a child of that QWindow, can watch it before it is shown.
    winId();
    if (QWindow* handle = windowHandle())
        new WindowEdgeResizer(*handle);
    // With no primary screen, the window keeps its current position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

void StudioWindow::resizeEvent(QResizeEvent*)
{
    workspace_->setGeometry(rect());
}

} // namespace orvane
