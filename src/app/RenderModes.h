#pragma once

#include "RenderRequest.h"

namespace orvane {

// Draws the workspace of a fresh, headless view model into PNG files as the request says and
// returns the process's exit status: 0 when every file was written, 1 when any could not be (each
// such file is named on standard error; the others are kept).
int runRenderRequest(const RenderRequest& request);

} // namespace orvane
