#pragma once

#include <span>
#include <vector>

namespace orvane::tessaly {

// How sharply the sound rises in each 10 ms frame of 16 kHz samples: the rises of the log energy
// of four speech bands, summed. Rises survive what differs between two recorders of one room
// (gain, EQ, a steady noise under the voices), so two files' envelopes match where they hear the
// same speech. Scaled to mean 0 and deviation 1 over the file.
std::vector<float> onsetEnvelope(std::span<const float> samples);

} // namespace orvane::tessaly
