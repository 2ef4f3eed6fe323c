#pragma once

#include "AnalysisTypes.h"
#include "Result.h"

#include <nlohmann/json.hpp>
#include <string>

namespace orvane::tessaly {

// The plan document the studio reads: media facts, timings, cleanup, shots, clips, transcript.
nlohmann::ordered_json planDocument(const Plan& plan);

// Writes `document` to `path`; on failure nothing is left there.
Status writeDocument(const nlohmann::ordered_json& document, const std::string& path);

} // namespace orvane::tessaly
