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

// The longest start of `text` that fits in `maxBytes` without cutting a character in two; the one
// rule for names that must fit a file system's limit (255 bytes a name on Linux).
std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes);

// Bytes of a file name on the file systems the studio writes to.
inline constexpr std::size_t kLongestFileNameBytes = 255;

} // namespace orvane
