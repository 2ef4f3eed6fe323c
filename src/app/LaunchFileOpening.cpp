#include "LaunchFileOpening.h"

#include "StudioViewModel.h"
#include "WaitUntilIdle.h"

namespace orvane {
namespace {

void startOpening(StudioViewModel& viewModel, const LaunchFile& file)
{
    if (file.kind == LaunchFile::Kind::project)
        viewModel.openProject(file.path);
    else
        viewModel.importAndAnalyze(file.path);
}

} // namespace

void startOpeningLaunchFile(StudioViewModel& viewModel, const Result<LaunchFile>& file)
{
    if (file)
        startOpening(viewModel, *file);
    else
        viewModel.setStatusMessage(QString::fromStdString(file.error().message));
}

bool openLaunchFileAndWait(StudioViewModel& viewModel, const LaunchFile& file)
{
    // A project opens at once; an import runs the analysis (or reopens its project) first.
    if (file.kind == LaunchFile::Kind::project)
        return viewModel.openProject(file.path);
    viewModel.importAndAnalyze(file.path);
    waitUntilIdle(viewModel);
    // A failed import keeps the earlier episode.
    return viewModel.project().sourceURL == file.path;
}

} // namespace orvane
