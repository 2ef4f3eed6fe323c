#pragma once

#include "Mfcc.h"

#include <array>
#include <vector>

namespace orvane::tessaly {

// What tells one voice from another in a frame: the spectral envelope (cepstra) and the pitch.
constexpr std::size_t kVoiceDims = kCepstra + 1;
using VoiceVector = std::array<float, kVoiceDims>;

// Joins cepstra with the pitch track; unvoiced frames hold the last voiced pitch of their run so
// consonants and pauses do not read as a new voice.
std::vector<VoiceVector> voiceFeatures(const std::vector<CepstralVector>& cepstra, const std::vector<float>& pitch);

} // namespace orvane::tessaly
