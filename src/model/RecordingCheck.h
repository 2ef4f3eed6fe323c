#pragma once

#include "ProjectDocument.h"

#include <filesystem>
#include <optional>

namespace orvane {

// The recording's stamp as it is now, digest included; absent when it cannot be found.
std::optional<RecordingStamp> stampRecording(const std::filesystem::path& recording);

// CRC-32 of the file's first and of its last mebibyte (the whole file when it is smaller), as 16
// hexadecimal digits; absent when it cannot be read. Cheap on any size of recording, and it tells
// apart two files of one size and time, as an encoder writes headers and index at either end.
std::optional<std::string> fileEndsDigest(const std::filesystem::path& file);

enum class RecordingState { matches, missing, notAFile, changed };

// Whether the recording a project names is still the file that was analysed: same size and
// modification time, and the same inode and ends digest where the stamp holds them. A folder or a
// device in its place is no recording (notAFile).
RecordingState checkRecording(const RecordingStamp& analysed);

} // namespace orvane
