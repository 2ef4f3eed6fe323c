#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <sys/types.h>

namespace orvane {

// What a file of this type (st_mode & S_IFMT) is, for messages: "a folder", "a character device",
// "a named pipe"...; "not a plain file" for any other kind.
const char* fileKindText(mode_t type);

// What the path is when it is there but is not a plain file (links followed); none for a plain
// file and for a path that is not there.
std::optional<std::string> notAPlainFile(const std::filesystem::path& path);

} // namespace orvane
