#pragma once

#include "PlanDocument.h"
#include "JsonPath.h"
#include "PlanError.h"
#include "Result.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace orvane {

// Reads the bytes of "plan.json" (UTF-8 JSON). Reading is strict and stops at the first fault: the
// error (domain "Plan", see PlanError.h) names where and what, for example
// "clips[3].start: expected a number, found text", with array positions counted from 0.
Result<CLIAnalyzePlan> readAnalysisPlan(std::string_view bytes);


namespace strict_json {
// The same reading for a plan held inside a larger document (a project file); errors name `path`
// and are thrown as JsonReadFailure (see StrictJson.h).
CLIAnalyzePlan analysisPlan(const nlohmann::json& document, const JsonPath& path);
// The what-and-where part of a JSON parser message, without the library's prefix or the quoted
// raw input.
std::string parseFailureText(const std::string& message);
} // namespace strict_json

} // namespace orvane
