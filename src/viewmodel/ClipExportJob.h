#pragma once

#include "ClipFinishing.h"
#include "CropFramingMode.h"
#include "ExportReceipt.h"
#include "Result.h"
#include "StudioProject.h"
#include "ViralHookClip.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace orvane {

class StudioViewModel;

// What one background clip export needs, read from the view model when the user confirmed the
// destination, so later changes in the studio do not reach a running export.
struct ClipExportJob {
    std::optional<std::filesystem::path> source;
    std::optional<std::filesystem::path> cleanAudio;
    double startSeconds = 0.0;
    double endSeconds = 0.0;
    double cropCenterX = 0.5;
    CropFramingMode mode = CropFramingMode::single916;
    std::int64_t camera = 1;
    std::filesystem::path destination;
    ClipFinishing finishing;
    // The clip's phrases for the subtitle file beside it, whether or not they are burned in.
    std::vector<CaptionPhraseTiming> subtitles;
    // With tightening on: what the cut takes out, for the status once the clip is written.
    std::optional<std::string> tightenSummary;
    // Why this destination may not be written (it is one of the export's inputs); the job then fails.
    std::optional<StudioError> refused;
};

// The suggested file name of a highlight's clip: its title lower-cased, spaces turned into dashes,
// only letters, numbers and dashes kept, cut (between characters) so a numbered name still fits
// the file system's 255 bytes, then "-9x16.mp4".
QString clipFileName(const std::optional<ViralHookClip>& hook);

// The job for `hook` (the first 30 s of the episode when absent). `playheadFraming` takes the crop
// centre from the playhead, as the single export does; otherwise from the start of the highlight.
ClipExportJob makeClipExportJob(const StudioViewModel& model, const std::optional<ViralHookClip>& hook,
                                const std::filesystem::path& destination, bool playheadFraming);

// <clip>.srt beside the clip.
std::filesystem::path subtitlePathFor(const std::filesystem::path& clip);

// How the studio cuts a clip or timeline of `project`: tightened or not, the deleted words always
// left out.
TightenSettings clipCutSettings(const StudioProject& project, bool tighten);

// How long the clip of `hook` lasts once cut as the studio would export it (tightened or not,
// deleted words left out); the range is the exporter's: from the clamped start, at least 1 s.
double cutClipSeconds(const StudioProject& project, const ViralHookClip& hook, bool tighten);

// The status after `job` wrote its clip: `saved`, then what tightening took out when it was on.
QString clipSavedStatus(const ClipExportJob& job, const QString& saved);

// Runs the export and writes the subtitle file beside the clip when the clip has words.
Result<ExportReceipt> runClipExportJob(const ClipExportJob& job, const ExportProgress& progress);

// Set from the main thread, read by the exporting thread between frames.
using ExportCancelFlag = std::shared_ptr<std::atomic_bool>;

} // namespace orvane
