#pragma once

#include "AnalysisTypes.h"
#include "Progress.h"
#include "Result.h"

#include <string>

namespace orvane::tessaly {

// Decodes every audio stream of the file: each channel of each stream becomes one microphone
// track (kept as 10 ms levels), and all of them summed make the 16 kHz analysis mix. Also reads
// the container's media facts. Fails when the file cannot be read or holds no audio.
Result<DecodedAudio> decodeAudio(const std::string& path, Progress& progress);

} // namespace orvane::tessaly
