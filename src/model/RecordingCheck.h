#pragma once

#include "ProjectDocument.h"

#include <filesystem>
#include <optional>

namespace orvane {

// The recording's stamp as it is now; absent when it cannot be found.
std::optional<RecordingStamp> stampRecording(const std::filesystem::path& recording);

enum class RecordingState { matches, missing, notAFile, changed };

// Whether the recording a project names is still the file that was analysed: same size and
// modification time. A folder or a device in its place is no recording (notAFile).
RecordingState checkRecording(const RecordingStamp& analysed);

} // namespace orvane
