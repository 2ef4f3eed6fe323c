#pragma once

#include "AnalysisTypes.h"
#include "Progress.h"

#include <vector>

namespace orvane::tessaly {

// Who speaks when, as camera shots. With one track per microphone the loudest track decides;
// with one mixed track the voices are clustered. `speech` marks the frames of the mix that hold
// speech and `pitch` is its pitch track. The frame work runs in 10 s chunks, each timed for the
// median chunk figure.
Diarization diarize(const DecodedAudio& audio, const std::vector<bool>& speech, const std::vector<float>& pitch,
                    Progress& progress);

} // namespace orvane::tessaly
