#pragma once

#include "PlanDocument.h"
#include "PlanError.h"
#include "Result.h"

#include <string_view>

namespace orvane {

// Reads the bytes of "plan.json" (UTF-8 JSON). Reading is strict and stops at the first fault: the
// error (domain "Plan", see PlanError.h) names where and what, for example
// "clips[3].start: expected a number, found text", with array positions counted from 0.
Result<CLIAnalyzePlan> readAnalysisPlan(std::string_view bytes);

} // namespace orvane
