#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <string_view>

namespace orvane {

// The file name shown in status messages.
QString fileNameText(const std::filesystem::path& path);

// Writes a finished document to `destination` atomically: it goes to a temporary file beside
// it and replaces the destination only once completely written, so a failure keeps the earlier
// file. Absent on success, else the reason.
std::optional<QString> saveDocument(const std::filesystem::path& destination, std::string_view document);

} // namespace orvane
