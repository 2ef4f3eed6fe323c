#include "StudioWindow.h"

#include "StudioMenu.h"
#include "StudioStills.h"
#include "StudioWorkspaceView.h"
#include "WindowEdgeResizer.h"

#include <QGuiApplication>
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
}

void StudioWindow::showCentred()
{
    winId();
    if (QWindow* handle = windowHandle())
        new WindowEdgeResizer(*handle);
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
