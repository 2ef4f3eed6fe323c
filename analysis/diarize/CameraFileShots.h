#pragma once

#include "AnalysisTypes.h"

#include <vector>

namespace orvane::tessaly {

// A camera's own sound hears the person it is pointed at clearly louder than the others; the wide
// shot hears everyone alike. A voice goes to a close-up camera when that camera hears it this much
// louder, against its own average, than the first camera does.
constexpr double kCloseUpMarginDb = 3.0;

// The shots of an episode recorded as several camera files: each voice on the camera file whose
// own sound hears it loudest (`cameraLevelsDb`, one 10 ms level per episode frame per camera file,
// kSilenceDb where that file has no sound), at most one voice per close-up; voices no close-up
// hears clearly, and nobody's turns, on camera 1, the wide shot. `speech` marks the frames that
// hold speech. Neighbouring shots of one voice on one camera are joined.
Diarization shotsOnCameraFiles(Diarization diarization, const std::vector<std::vector<float>>& cameraLevelsDb,
                               const std::vector<bool>& speech);

} // namespace orvane::tessaly
