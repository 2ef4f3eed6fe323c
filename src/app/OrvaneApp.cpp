#include "OrvaneApp.h"

#include "RenderModes.h"
#include "RenderRequest.h"
#include "StudioFonts.h"
#include "StudioStills.h"
#include "StudioViewModel.h"
#include "StudioWindow.h"

#include <QApplication>
#include <QScreen>

namespace orvane {
namespace {

constexpr double kApplicationFontPx = 13;

// Menus, tooltips and dialogs take the studio's system face too.
void applyApplicationFont()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    QApplication::setFont(studioFont(StudioFontFace::system, kApplicationFontPx, QFont::Normal, dpi));
}

} // namespace

void useOffscreenPlatformUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

OrvaneApp::OrvaneApp() = default;
OrvaneApp::~OrvaneApp() = default;

StudioViewModel& OrvaneApp::viewModel()
{
    if (!viewModel_)
        viewModel_ = std::make_unique<StudioViewModel>();
    return *viewModel_;
}

int OrvaneApp::run(const CommandLine& commandLine)
{
    applyApplicationFont();
    // A render run draws with a view model of its own; the window's is never made.
    if (commandLine.run == RunKind::render)
        return runRenderRequest(renderRequestFrom(commandLine));
    return runStudioWindow();
}

int OrvaneApp::runStudioWindow()
{
    // Lets the desktop match the window to the installed launcher entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));
    preloadStudioStills();
    StudioWindow window(viewModel());
    window.showCentred();
    return QApplication::exec();
}

} // namespace orvane
