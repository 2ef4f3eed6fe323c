/*
 * Decides which bytes may stand in an XML 1.0 document and escapes the markup characters.
 * xmlCharacterLength is the shared test that appendXmlEscaped applies to every character, and
 * xmlEscape uses it through appendXmlEscaped.
 */
#include "XmlEscape.h"

#include "Utf8Text.h"

#include <cstddef>

namespace orvane {

std::size_t xmlCharacterLength(std::string_view text, std::size_t at)
{
    const Utf8Char c = decodeUtf8At(text, at);
    if (!c.valid) return 0;  // broken UTF-8: an overlong form, a surrogate, a stray byte
    const char32_t code = c.code;
    // The characters XML 1.0 allows.
    const bool allowed = code == '\t' || code == '\n' || code == '\r' || (code >= 0x20 && code <= 0xD7FF) ||
                         (code >= 0xE000 && code <= 0xFFFD) || code >= 0x10000;
    // An é, two bytes, gives 2; 0x01 or U+FFFE gives 0.
    return allowed ? c.length : 0;
}

void appendXmlEscaped(std::string& out, std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        // The four markup characters are ASCII, so they are replaced before decoding. A dropped
        // byte advances by one, so a stray 0xFF between a and b leaves "ab".
        switch (text[at]) {
        case '&': out += "&amp;"; ++at; continue;
        case '<': out += "&lt;"; ++at; continue;
        case '>': out += "&gt;"; ++at; continue;
        case '"': out += "&quot;"; ++at; continue;
        default: break;
        }
        const std::size_t length = xmlCharacterLength(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        out.append(text, at, length);
        at += length;
    }
}

std::string xmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    appendXmlEscaped(out, text);
    return out;
}

} // namespace orvane
