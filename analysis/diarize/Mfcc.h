#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace orvane::tessaly {

// c1..c16; c0 (loudness) says nothing about who speaks. The cepstra past c12 hold the finer shape of
// the spectrum that tells two voices of one sex and pitch apart (formants a few per cent apart).
constexpr std::size_t kCepstra = 16;

using CepstralVector = std::array<float, kCepstra>;

// Mel-frequency cepstra of 16 kHz audio: one 25 ms window per 10 ms frame, frames
// [firstFrame, endFrame). Frames past the end of the audio are zero.
class MfccExtractor {
public:
    MfccExtractor();
    std::vector<CepstralVector> compute(const std::vector<float>& audio, std::size_t firstFrame, std::size_t endFrame);

private:
    std::vector<float> window_;
    std::vector<std::vector<std::pair<std::size_t, float>>> filters_; // per mel band: (bin, weight)
    std::vector<std::array<float, kCepstra>> dct_;                    // per mel band
};

} // namespace orvane::tessaly
