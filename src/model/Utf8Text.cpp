/*
 * Decodes one UTF-8 character at a byte offset and uses that to take the longest whole-character
 * prefix that fits a byte budget.
 */
#include "Utf8Text.h"

namespace orvane {

Utf8Char decodeUtf8At(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // at must be below text.size(); a byte under 0x80 needs no further checks.
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        // A stray continuation byte (10xxxxxx), or a lead byte above 11110xxx, reads as invalid
        // and one byte long.
        return {};
    }
    if (at + length > text.size()) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return {};
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values above 0x10FFFF are invalid. C3 A9 gives 0xE9, two
    // bytes long, while C0 80 gives 0, which is below the two-byte minimum 0x80, so it reads as
    // one invalid byte.
    const bool valid = code >= smallest && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return {code, valid ? length : 1, valid};
}

std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes)
{
    std::size_t kept = 0;
    while (kept < text.size()) {
        const std::size_t next = kept + decodeUtf8At(text, kept).length;
        // An invalid byte advances by one, so the scan still moves on; with maxBytes 2, 'aé'
        // (three bytes) gives 'a'.
        if (next > maxBytes) {
            break;
        }
        kept = next;
    }
    return text.substr(0, kept);
}

} // namespace orvane
