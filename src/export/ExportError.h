#pragma once

#include "StudioError.h"

#include <string>
#include <string_view>

namespace orvane {

// The exporters' own failures carry this domain with codes 1 to 7.
inline constexpr std::string_view kExportErrorDomain = "Tessaly";

inline StudioError exportError(int code, std::string message)
{
    return StudioError{std::string(kExportErrorDomain), code, std::move(message)};
}

} // namespace orvane
