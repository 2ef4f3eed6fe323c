#pragma once

#include "LocalBenchmarkMetrics.h"
#include "PlanDocument.h"
#include "StudioProject.h"

#include <filesystem>

namespace orvane {

// Turns a read analysis document into the project the studio shows. `video` is the file that was
// analysed (it gives the title and source); `previous` is the metrics of the project being
// replaced, whose videoToolboxFps carries over. Takes everything as delivered: nothing is sorted,
// filtered or checked. A document without clips gives a project without highlights.
StudioProject mapPlanToProject(const CLIAnalyzePlan& plan, const std::filesystem::path& video,
                               const LocalBenchmarkMetrics& previous);
// The same, moving the document's lists instead of copying them.
StudioProject mapPlanToProject(CLIAnalyzePlan&& plan, const std::filesystem::path& video,
                               const LocalBenchmarkMetrics& previous);

} // namespace orvane
