#include "DoubleText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace orvane {

std::string doubleText(double value)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), ec == std::errc{} ? end : buffer.data());
    // Whole numbers in plain notation get ".0"; scientific forms (1e+30) are left as they are.
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

} // namespace orvane
