#pragma once

#include <cstddef>
#include <string_view>

namespace orvane {

// One character of UTF-8 text: its code point and how many bytes it takes. A byte that does not
// start a well-formed character reads as invalid and one byte long, so a scan always moves on.
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 1;
    bool valid = false;
};

Utf8Char decodeUtf8At(std::string_view text, std::size_t at);

} // namespace orvane
