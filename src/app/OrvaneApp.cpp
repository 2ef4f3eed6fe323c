#include "OrvaneApp.h"

#include "AnalysisCache.h"
#include "LaunchFileOpening.h"
#include "RenderModes.h"
#include "RenderRequest.h"
#include "StudioFonts.h"
#include "StudioSettings.h"
#include "StudioStills.h"
#include "StudioViewModel.h"
#include "StudioWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>

#include <cstdio>

namespace orvane {
namespace {

constexpr double kApplicationFontPx = 13;
constexpr int kExitFailedRun = 1;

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
    std::optional<Result<LaunchFile>> launchFile;
    if (!commandLine.files().isEmpty())
        launchFile = checkLaunchFile(commandLine.files().first());
    // A render run draws with a view model of its own; the window's is never made.
    if (commandLine.run == RunKind::render) {
        if (launchFile && !*launchFile) {
            std::fprintf(stderr, "orvane: %s\n", launchFile->error().message.c_str());
            return kExitFailedRun;
        }
        return runRenderRequest(renderRequestFrom(commandLine),
                                launchFile ? std::optional(launchFile->value()) : std::nullopt);
    }
    cacheLimit_ = commandLine.cacheLimit();
    return runStudioWindow(launchFile);
}

int OrvaneApp::runStudioWindow(const std::optional<Result<LaunchFile>>& launchFile)
{
    // Lets the desktop match the window to the installed launcher entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));
    preloadStudioStills();
    // The interactive run remembers: the last project, each project's choices, the window.
    const auto settings = StudioSettings::forUser();
    StudioViewModel& model = viewModel();
    model.setSettings(settings);
    if (const auto limit = cacheLimit_ ? cacheLimit_ : settings->analysisCacheLimit()) model.setAnalysisCacheLimit(*limit);
    // Studios before the analysis cache left one folder per analysis in the temporary folder.
    if (!settings->earlierTemporaryFoldersRemoved()) {
        AnalysisCache::removeEarlierTemporaryFolders(QFile::encodeName(QDir::tempPath()).toStdString());
        settings->setEarlierTemporaryFoldersRemoved();
    }
    StudioWindow window(model);
    window.showCentred();
    if (const QByteArray geometry = settings->windowGeometry(); !geometry.isEmpty())
        window.restoreGeometry(geometry);
    // A file named at launch (the file manager's double click) wins over the last project; it is
    // opened once the window is up.
    if (launchFile) {
        QMetaObject::invokeMethod(
            &model, [&model, file = *launchFile] { startOpeningLaunchFile(model, file); }, Qt::QueuedConnection);
    } else {
        model.restoreLastProject();
    }
    const int status = QApplication::exec();
    settings->setWindowGeometry(window.saveGeometry());
    settings->sync();
    return status;
}

} // namespace orvane
