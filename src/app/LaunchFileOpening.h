#pragma once

#include "LaunchFile.h"

namespace orvane {

class StudioViewModel;

// For the window: starts opening the file (a project opens, a recording is imported, which reopens
// its project when one matches) and returns at once, the outcome reaching the status line. A file
// that cannot be used is named there with the reason, and the episode shown stays as it was.
void startOpeningLaunchFile(StudioViewModel& viewModel, const Result<LaunchFile>& file);

// For runs without a window: opens the file, waits until the view model is idle and says whether it
// now shows the file's episode. When not, the view model's status line says why.
bool openLaunchFileAndWait(StudioViewModel& viewModel, const LaunchFile& file);

} // namespace orvane
