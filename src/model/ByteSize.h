#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// A size as people write it: "500M", "4G", "1.5G", "750K" or plain bytes ("1048576"); the
// letters are powers of 1024 (K, M, G, T, with or without a trailing "B" or "iB", any case).
// Nothing for anything else (no number, a negative one, an unknown unit, a size past 2^64).
std::optional<std::uint64_t> parseByteSize(std::string_view text);

// The size for a person to read, in binary units: "812 KiB", "3.4 MiB", "4.0 GiB".
std::string byteSizeText(std::uint64_t bytes);

} // namespace orvane
