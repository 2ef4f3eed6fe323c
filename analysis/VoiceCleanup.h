#pragma once

#include "AnalysisTypes.h"
#include "Progress.h"
#include "Result.h"

#include <string>

namespace orvane::tessaly {

// Mixes every audio stream of the video to mono, removes rumble and steady noise (high-pass and
// FFmpeg's spectral denoiser) and writes the result as a 48 kHz 16-bit WAV at `wavPath`. The
// gain and floor figures are measured on the mix before and after the filters.
Result<CleanupResult> cleanVoice(const std::string& videoPath, const std::string& wavPath, Progress& progress);

} // namespace orvane::tessaly
