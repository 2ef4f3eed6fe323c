#pragma once

#include "FrameLabels.h"
#include "SpeechActivity.h"
#include "VoiceFeatures.h"

#include <array>
#include <vector>

namespace orvane::tessaly {

// What one stretch of speech sounds like on average: the mean normalised cepstra (the long-term
// spectral envelope) and the mean pitch in semitones.
constexpr std::size_t kPrintDims = kVoiceDims;
using VoicePrint = std::array<double, kPrintDims>;

struct VoicePiece {
    FrameSpan span;
    VoicePrint print{};
    double weight = 0.0; // in nominal pieces, so a short piece counts for less
};

// Cuts every speech run into pieces of up to 2.5 s (shorter ones are left out) and prints each.
// `normalised` are the cepstra scaled over the speech, `raw` still hold pitch in semitones.
std::vector<VoicePiece> voicePieces(const std::vector<VoiceVector>& normalised, const std::vector<VoiceVector>& raw,
                                    const std::vector<FrameSpan>& runs);

// Groups the pieces into voices bottom-up with Ward's criterion measured against the spread of
// one voice's pieces on this recording (so no feature needs a hand-set weight), and stops when the cheapest merge costs more than pieces of one voice ever
// do. Returns the voice of each piece, 0.. in no particular order.
std::vector<int> clusterPieces(const std::vector<VoicePiece>& pieces);

} // namespace orvane::tessaly
