#pragma once

#include <QDateTime>

#include <filesystem>
#include <optional>
#include <string>

namespace orvane {

inline constexpr const char* kSupportFolderName = "Orvane";
inline constexpr const char* kSupportLogName = "support-notes.log";

// <XDG data home>/Orvane/support-notes.log, or absent when no data folder is known.
std::optional<std::filesystem::path> supportLogPath();

// "[2025-03-14T09:26:53Z] <note>\n", the note already trimmed.
std::string supportLogEntry(const std::string& note, const QDateTime& submittedAt);

// Creates the log's folder as needed and appends the entry; earlier entries are never touched.
// False when the entry could not be written in full.
bool appendToSupportLog(const std::filesystem::path& logFile, const std::string& entry);

} // namespace orvane
