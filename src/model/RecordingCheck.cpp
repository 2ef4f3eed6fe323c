#include "RecordingCheck.h"

#include "AtomicFile.h"
#include "FileKind.h"

namespace orvane {

std::optional<RecordingStamp> stampRecording(const std::filesystem::path& recording)
{
    const auto stamp = fileStamp(recording);
    if (!stamp) return std::nullopt;
    return RecordingStamp{recording, stamp->sizeBytes, stamp->modifiedNs};
}

RecordingState checkRecording(const RecordingStamp& analysed)
{
    const auto now = stampRecording(analysed.path);
    if (!now) return RecordingState::missing;
    if (notAPlainFile(analysed.path)) return RecordingState::notAFile;
    return *now == analysed ? RecordingState::matches : RecordingState::changed;
}

} // namespace orvane
