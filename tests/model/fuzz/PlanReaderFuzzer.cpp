// Feeds arbitrary bytes to the plan reader. Every input must end in a document or an error value;
// a readable document must also map to a project, and its lists must come through whole.
#include "PlanMapping.h"
#include "PlanReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto plan = orvane::readAnalysisPlan(bytes);
    if (!plan.ok()) {
        if (plan.error().message.empty() || plan.error().domain != "Plan") std::abort();
        return 0;
    }
    const orvane::StudioProject project =
        orvane::mapPlanToProject(*plan, "episode.mov", orvane::LocalBenchmarkMetrics{});
    if (project.cameraSegments.size() != plan->diarization.segments.size()) std::abort();
    if (!plan->clips.empty() && project.hooks.size() != plan->clips.size()) std::abort();
    if (project.title != "episode" || project.metrics.siliconLabel != "M5 ANE") std::abort();
    return 0;
}
