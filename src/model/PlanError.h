#pragma once

#include <cstdint>

namespace orvane {

// Errors from reading the analysis tool's document and the records inside it.
inline constexpr const char* kPlanErrorDomain = "Plan";

enum PlanErrorCode : std::int64_t {
    kPlanErrorNotJson = 1,      // the bytes are not JSON at all
    kPlanErrorMissingValue = 2, // a required key is absent or null
    kPlanErrorWrongValue = 3,   // a value of the wrong type, or an integer that is not one
};

} // namespace orvane
