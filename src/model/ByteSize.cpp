/*
 * Converts between sizes as people write them and byte counts. parseByteSize reads a leading run
 * of digits and dots as a double, folds the suffix to one unit letter and scales by a power of
 * 1024. byteSizeText divides by 1024 until the value is below 1024 or has reached TiB.
 */
#include "ByteSize.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace orvane {

namespace {

// The index is the power of 1024; slot 0 only holds the place, so 'K' sits at 1.
constexpr std::array<char, 5> kUnits = {'\0', 'K', 'M', 'G', 'T'};

} // namespace

std::optional<std::uint64_t> parseByteSize(std::string_view text)
{
    std::size_t digits = 0;
    while (digits < text.size() && (std::isdigit(static_cast<unsigned char>(text[digits])) || text[digits] == '.')) ++digits;
    // Text not starting with a digit or dot is refused, including "-5", because '-' is never
    // scanned.
    if (digits == 0) return std::nullopt;
    double number = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + digits, number);
    // from_chars must take the whole scanned run, so "1.2.3" is refused.
    if (error != std::errc{} || end != text.data() + digits) return std::nullopt;

    std::string unit;
    for (const char c : text.substr(digits)) unit += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // "G", "GB" and "GiB" are one unit; "B" alone is bytes.
    if (unit.size() == 3 && unit.ends_with("IB")) unit.resize(1);
    else if (unit.size() == 2 && unit.ends_with("B")) unit.resize(1);
    else if (unit == "B") unit.clear();
    std::size_t power = 0;
    if (!unit.empty()) {
        if (unit.size() != 1) return std::nullopt;
        while (power < kUnits.size() && kUnits[power] != unit[0]) ++power;
        // A letter missing from the table runs power to the table size and is refused. For
        // example, "1.5gib" becomes "GIB", then "G", power 3, giving 1.5 * 1024^3 = 1610612736.
        if (power == 0 || power == kUnits.size()) return std::nullopt;
    }
    const double bytes = std::round(number * std::pow(1024.0, static_cast<double>(power)));
    // 2^64 and above cannot be cast to uint64_t.
    if (!std::isfinite(bytes) || bytes >= 18446744073709551616.0) return std::nullopt;
    return static_cast<std::uint64_t>(bytes);
}

std::string byteSizeText(std::uint64_t bytes)
{
    constexpr std::array<const char*, 5> names = {"bytes", "KiB", "MiB", "GiB", "TiB"};
    double value = static_cast<double>(bytes);
    std::size_t power = 0;
    // The loop stops at TiB, so larger sizes stay in TiB.
    while (value >= 1024.0 && power + 1 < names.size()) {
        value /= 1024.0;
        ++power;
    }
    char text[32];
    // Below 1024 the exact count is printed. Otherwise one decimal is shown under 10 (1536 gives
    // "1.5 KiB"), and the value is rounded from 10 up ("812 KiB").
    if (power == 0)
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    else
        std::snprintf(text, sizeof text, value < 10.0 ? "%.1f %s" : "%.0f %s", value, names[power]);
    return text;
}

} // namespace orvane
