#pragma once

#include "ClipFinishing.h"
#include "CropFramingMode.h"
#include "ExportReceipt.h"
#include "HevcEncoderSettings.h"
#include "Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>

// The two vertical exports: stateless routines that take values and return a receipt or an error.
// Both block their calling thread until the file is complete; callers run them off the UI thread.
// The file appears at `destination` only when the export succeeded; a failed export leaves what was
// there before.
namespace orvane::VideoToolboxExporter {

// Cuts [startSeconds, endSeconds) out of `source` (start clamped at 0, at least one second from the
// unclamped start) and writes it as 1080 x 1920 HEVC in MPEG-4, framed by `mode`, at the source's
// rounded frame rate but at least 24 fps, with the sound of `cleanAudio` when that file exists, else
// the source's own. `finishing` adds speaker following, captions and loudness; for an episode
// recorded as several camera files (`source` being the first), it names the files each frame's picture
// comes from, each read at its own time, while the sound stays the episode's. Errors: "Tessaly" 1 no
// video, 2 composition, 3 encoder, 7 a range outside the recording (see checkClipRange); FFmpeg's
// and the file system's own errors otherwise.
Result<ExportReceipt> exportVerticalHEVC(const std::filesystem::path& source,
                                         const std::optional<std::filesystem::path>& cleanAudio,
                                         double startSeconds, double endSeconds, double cropCenterX,
                                         CropFramingMode mode, const std::filesystem::path& destination,
                                         const ExportProgress& progress = {},
                                         const HevcEncoderSettings& settings = defaultClipEncoderSettings(),
                                         const ClipFinishing& finishing = {});

// Fails when the clip's times are not numbers, it starts at or after the end of a recording that
// lasts `recordingSeconds` (0: unknown), or it ends before the recording starts.
Status checkClipRange(double startSeconds, double endSeconds, double recordingSeconds);

// The built-in sample's stand-in: the camera stills composed for `mode`, 90 identical frames at
// 30 fps (3 s). Errors: "Tessaly" 4 still missing, 5 encoder, 6 frame buffer.
Result<ExportReceipt> exportSampleVerticalHEVC(CropFramingMode mode, std::int64_t activeCamera,
                                               const std::filesystem::path& destination,
                                               const ExportProgress& progress = {},
                                               const HevcEncoderSettings& settings = defaultSampleEncoderSettings());

} // namespace orvane::VideoToolboxExporter
