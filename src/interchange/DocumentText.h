#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace orvane {

// Small appenders the timeline writers share, so a document is built in one growing string.
inline void appendIndent(std::string& out, int spaces)
{
    out.append(static_cast<std::size_t>(spaces), ' ');
}

// Plain decimal: no grouping, no leading zeros.
inline void appendInteger(std::string& out, std::int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

inline constexpr const char* kEmDash = "\xE2\x80\x94";

} // namespace orvane
