#include "DoubleText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace orvane {

std::string doubleText(double value)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Plain decimal notation from 0.0001 up to 2^53, where every whole number is still exact; exponent
    // notation (1e-05, 1e+16) outside, where plain digits would run to hundreds of characters.
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 0x1p53);
    std::array<char, 64> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    std::string text(buffer.data(), ec == std::errc{} ? end : buffer.data());
    if (plain && text.find('.') == std::string::npos) text += ".0";
    return text;
}

} // namespace orvane
