#pragma once

#include "LaunchFile.h"
#include "RenderRequest.h"

#include <optional>

namespace orvane {

// Draws the workspace of a fresh, headless view model into PNG files as the request says and
// returns the process's exit status: 0 when every file was written, 1 when any could not be (each
// such file is named on standard error; the others are kept). With a launch file the workspace shows
// its episode instead of the sample; when it cannot be opened, the status line goes to standard
// error and nothing is drawn (status 1).
int runRenderRequest(const RenderRequest& request, const std::optional<LaunchFile>& launchFile = std::nullopt);

} // namespace orvane
