#pragma once

#include <vector>

namespace orvane::tessaly {

// Voice pitch in semitones above 55 Hz for each 10 ms speech frame, or 0 where no steady pitch
// is found. Autocorrelation on the 8 kHz-decimated mix, one estimate per two frames.
std::vector<float> trackPitch(const std::vector<float>& mix, const std::vector<bool>& speech);

} // namespace orvane::tessaly
