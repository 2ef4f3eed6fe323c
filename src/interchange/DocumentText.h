#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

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

// Fixed-point with at most `decimals` digits after the point, trailing zeros and a bare point
// dropped, and never "-0": 56.8889, 0.32, 200, 0.
inline void appendDecimal(std::string& out, double value, int decimals)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) {
        out += '0';  // beyond any coordinate or scale a document holds
        return;
    }
    char* end = result.ptr;
    if (std::find(buffer, end, '.') != end) {
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
    }
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    out += text == "-0" ? std::string_view("0") : text;
}

inline constexpr const char* kEmDash = "\xE2\x80\x94";

} // namespace orvane
