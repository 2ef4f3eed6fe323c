#pragma once

#include <QString>

#include <filesystem>

namespace orvane {

// The file name the export commands show in their status messages.
QString fileNameText(const std::filesystem::path& path);

} // namespace orvane
