#pragma once

#include <QString>

#include <filesystem>

namespace orvane {

// A path or name as a status line shows it: on one line, with control characters (a newline in a
// file name) written as escapes (\n, \t, \xNN).
QString statusPathText(const std::filesystem::path& path);

// The file name the export commands show in their status messages (escaped as above).
QString fileNameText(const std::filesystem::path& path);

} // namespace orvane
