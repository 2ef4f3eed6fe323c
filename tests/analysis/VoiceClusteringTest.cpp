#include "VoiceClustering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace orvane::tessaly::test {
namespace {

// A recording of long sentences has only one or two touching pieces to learn how much each cepstrum
// wanders within a voice. Two such pieces that happen to agree on one cepstrum must not make that
// cepstrum outweigh the others many times over (the grouping would then split voices on it alone).
TEST(OneVoiceWeights, AFewTouchingPiecesGiveNoWildCepstrum)
{
    std::mt19937 random(7);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    std::vector<VoiceVector> frames(500);
    for (auto& frame : frames)
        for (auto& value : frame) value = normal(random);
    // The second piece is the first one moved in every cepstrum but the fourth.
    constexpr std::size_t kAgreed = 3;
    for (std::size_t f = 250; f < 500; ++f)
        for (std::size_t d = 0; d < kCepstra; ++d) frames[f][d] = frames[f - 250][d] + (d == kAgreed ? 0.0f : 0.4f);
    const VoiceMixture mixture(frames);
    std::vector<VoicePiece> pieces(2);
    pieces[0].span = {0, 250};
    pieces[1].span = {250, 500};
    for (std::size_t p = 0; p < 2; ++p)
        for (std::size_t f = pieces[p].span.begin; f < pieces[p].span.end; ++f) mixture.accumulate(frames[f], pieces[p].stats);

    const auto weights = oneVoiceWeights(pieces, mixture);
    double others = 0.0;
    for (std::size_t d = 0; d < kCepstra; ++d)
        if (d != kAgreed) others = std::max(others, weights[d]);
    EXPECT_LT(weights[kAgreed], 3.0 * others);
}

} // namespace
} // namespace orvane::tessaly::test
