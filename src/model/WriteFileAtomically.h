#pragma once

#include "Result.h"

#include <filesystem>
#include <string_view>

namespace orvane {

// Replaces the file at destination with bytes, or leaves it exactly as it was: the bytes go to a
// hidden file beside it, every write and the sync to disk are checked, and only then one rename puts
// it in place. A file that existed keeps its permissions; a symbolic link keeps pointing at the
// file that is replaced. The error names the destination and the system's reason
// ("Writing /x/a.xml: No space left on device").
Status writeFileAtomically(const std::filesystem::path& destination, std::string_view bytes);

} // namespace orvane
