/*
 * Builds file URLs and query values by percent-encoding bytes: each byte outside the unreserved
 * set and the caller's keep list becomes %XX in upper-case hex.
 */
#include "FileUrl.h"

#include <string_view>

namespace orvane {
namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string percentEncode(std::string_view text, std::string_view keep)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Bytes above 0x7F are encoded one at a time, so UTF-8 text gives one %XX per byte; a space
    // becomes %20.
    for (unsigned char c : text) {
        if (isUnreserved(c) || keep.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

} // namespace

std::string fileUrlText(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::path absolute = path.is_absolute() ? path : std::filesystem::absolute(path, ec);
    // When the path cannot be made absolute, the given path is used as it is.
    if (ec) absolute = path;
    // Path characters that a file URL carries as they are.
    return "file://" + percentEncode(absolute.generic_string(), "/!$&'()*+,;=:@");
}

std::string percentEncodeQueryValue(const std::string& text)
{
    return percentEncode(text, "");
}

} // namespace orvane
