#pragma once

#include "SpeechActivity.h"
#include "VoiceMixture.h"

#include <optional>
#include <vector>

namespace orvane::tessaly {

// A stretch of one speech run and what it holds per kind of sound.
struct VoicePiece {
    FrameSpan span;
    SoundStats stats;
};

// Cuts every speech run into pieces of up to 2.5 s (shorter ones than 0.8 s are left out) and
// sums each up against the recording's mixture.
std::vector<VoicePiece> voicePieces(const std::vector<VoiceVector>& features, const std::vector<FrameSpan>& runs,
                                    const VoiceMixture& mixture);

// The voice of each piece, 0.. in no particular order, and how clearly the grouping's decisions
// fell: the natural log of how far the closest join made lay under the stopping line (a large
// number when none was near) and of how far the join refused lay over it (none when every piece
// ended in one voice).
struct VoiceGrouping {
    std::vector<int> voiceOfPiece;
    double joinMargin = kNoMarginNear;
    std::optional<double> splitMargin;
    static constexpr double kNoMarginNear = 9.99;
};

// Groups the pieces into voices bottom-up, always joining the two groups that sound most alike,
// and stops at the first join that costs clearly more than touching pieces of one speech run
// (nearly always one voice) differ by on this recording and jumps over the joins before it.
VoiceGrouping clusterPieces(const std::vector<VoicePiece>& pieces, const VoiceMixture& mixture,
                               const VoiceMixture::FeatureWeights& weights);

// Weights that make each feature's difference between two stretches of one voice about one on
// this recording, measured on touching pieces of one speech run.
VoiceMixture::FeatureWeights oneVoiceWeights(const std::vector<VoicePiece>& pieces, const VoiceMixture& mixture);

} // namespace orvane::tessaly
