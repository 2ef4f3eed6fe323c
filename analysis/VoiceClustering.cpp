#include "VoiceClustering.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane::tessaly {

namespace {

constexpr std::size_t kPieceFrames = 250;
constexpr std::size_t kMinPieceFrames = 80;
// A group counts at most this many frames (a minute): beyond that a voice's sound moves no
// closer to the truth (the words, the mood change), so two large groups of one voice would
// otherwise look further apart the longer the episode.
constexpr double kFrameCap = 6000.0;
// Two groups of one voice differ by at most about 2.5 times what touching pieces do (4.4 in a
// three-voice episode through 64 kbit/s AAC); two voices, even two women two semitones apart,
// by 5 and more once each group holds a few dozen seconds.
constexpr double kStopFactor = 4.7;

// What two stretches of one voice differ by on this recording: the median over touching pieces
// of one speech run. Noise, reverberation and coding all raise it alike for every pair.
double oneVoiceDifference(const std::vector<VoicePiece>& pieces, const VoiceMixture& mixture)
{
    std::vector<double> differences;
    for (std::size_t i = 1; i < pieces.size(); ++i)
        if (pieces[i - 1].span.end == pieces[i].span.begin)
            differences.push_back(mixture.difference(pieces[i - 1].stats, pieces[i].stats, kFrameCap));
    if (differences.empty())
        for (std::size_t i = 1; i < pieces.size(); ++i)
            differences.push_back(mixture.difference(pieces[i - 1].stats, pieces[i].stats, kFrameCap));
    if (differences.empty()) return 1.0;
    const auto middle = differences.begin() + static_cast<std::ptrdiff_t>(differences.size() / 2);
    std::nth_element(differences.begin(), middle, differences.end());
    return std::max(*middle, 1e-6);
}

} // namespace

std::vector<VoicePiece> voicePieces(const std::vector<VoiceVector>& features, const std::vector<FrameSpan>& runs,
                                    const VoiceMixture& mixture)
{
    std::vector<VoicePiece> pieces;
    for (const auto& run : runs) {
        const std::size_t count = (run.length() + kPieceFrames - 1) / kPieceFrames;
        for (std::size_t p = 0; p < count; ++p) {
            const FrameSpan span{run.begin + run.length() * p / count, run.begin + run.length() * (p + 1) / count};
            if (span.length() < kMinPieceFrames) continue;
            VoicePiece piece{span, {}};
            for (std::size_t f = span.begin; f < span.end; ++f) mixture.accumulate(features[f], piece.stats);
            pieces.push_back(piece);
        }
    }
    return pieces;
}

// Each group's nearest neighbour is kept up to date after a merge instead of rescanning every
// pair (a two-hour episode has a few thousand pieces).
std::vector<int> clusterPieces(const std::vector<VoicePiece>& pieces, const VoiceMixture& mixture)
{
    const std::size_t n = pieces.size();
    const double stopCost = kStopFactor * oneVoiceDifference(pieces, mixture);
    std::vector<SoundStats> groups(n);
    for (std::size_t i = 0; i < n; ++i) groups[i] = pieces[i].stats;
    std::vector<std::size_t> owner(n);
    for (std::size_t i = 0; i < n; ++i) owner[i] = i;

    constexpr float kFar = std::numeric_limits<float>::infinity();
    std::vector<std::vector<float>> cost(n, std::vector<float>(n, kFar));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            cost[i][j] = cost[j][i] = static_cast<float>(mixture.difference(groups[i], groups[j], kFrameCap));
    std::vector<bool> alive(n, true);
    std::vector<std::size_t> nearest(n, 0);
    auto findNearest = [&](std::size_t i) {
        std::size_t best = i;
        for (std::size_t j = 0; j < n; ++j)
            if (alive[j] && j != i && (best == i || cost[i][j] < cost[i][best])) best = j;
        nearest[i] = best;
    };
    for (std::size_t i = 0; i < n; ++i) findNearest(i);

    while (true) {
        std::size_t keep = n;
        for (std::size_t i = 0; i < n; ++i)
            if (alive[i] && nearest[i] != i && (keep == n || cost[i][nearest[i]] < cost[keep][nearest[keep]])) keep = i;
        if (keep == n) break;
        if (cost[keep][nearest[keep]] >= stopCost) break;
        const std::size_t drop = nearest[keep];
        groups[keep].merge(groups[drop]);
        alive[drop] = false;
        for (auto& o : owner)
            if (o == drop) o = keep;
        for (std::size_t k = 0; k < n; ++k)
            if (alive[k] && k != keep)
                cost[keep][k] = cost[k][keep] = static_cast<float>(mixture.difference(groups[keep], groups[k], kFrameCap));
        for (std::size_t k = 0; k < n; ++k) {
            if (!alive[k]) continue;
            if (k == keep || nearest[k] == keep || nearest[k] == drop) findNearest(k);
            else if (cost[k][keep] < cost[k][nearest[k]]) nearest[k] = keep;
        }
    }

    std::vector<int> index(n, -1);
    int next = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (alive[i]) index[i] = next++;
    std::vector<int> voices(n);
    for (std::size_t i = 0; i < n; ++i) voices[i] = index[owner[i]];
    return voices;
}

} // namespace orvane::tessaly
