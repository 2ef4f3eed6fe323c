#include "VoiceClustering.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace orvane::tessaly {

namespace {

constexpr std::size_t kPieceFrames = 250;
constexpr std::size_t kMinPieceFrames = 80;
// A group counts at most this many frames (a minute): beyond that a voice's sound moves no
// closer to the truth (the words, the mood change), so two large groups of one voice would
// otherwise look further apart the longer the episode.
constexpr double kFrameCap = 6000.0;
// In units of what touching pieces of one voice differ by: in a short episode two groups of one
// voice differ by up to about 4.0 (a man's questions against the rest of his turns), two voices by
// 6.7 (two men close in pitch among four voices) and more. The stop sits about midway, on a ratio
// scale.
constexpr double kStopFactor = 5.25;
// In a long recording one voice's groups, each up to the cap, differ by what is said in them and
// cost 5 to 15 to join, but rise slowly from merge to merge; the first join of two voices costs
// over this many times the last few merges (2.4 to 11 on the tuning episodes, but only 1.64 for
// the two men of an hour-long conversation, whose own groups had risen to 14 by then; one voice's
// groups of a minute at most 1.3).
constexpr double kJumpFactor = 1.5;
constexpr std::size_t kJumpHistory = 3;
constexpr double kOutlierFactor = 3.0;

} // namespace

// Touching pieces of one speech run are nearly always one voice: what they differ by, feature by
// feature, is how much each feature wanders within a voice on this recording (noise, reverberation
// and coding raise it). Pairs far beyond the usual are taken for a change of voice without a pause.
VoiceMixture::FeatureWeights oneVoiceWeights(const std::vector<VoicePiece>& pieces, const VoiceMixture& mixture)
{
    std::vector<VoiceMixture::FeatureWeights> differences;
    for (std::size_t i = 1; i < pieces.size(); ++i)
        if (pieces[i - 1].span.end == pieces[i].span.begin)
            differences.push_back(mixture.differenceByFeature(pieces[i - 1].stats, pieces[i].stats, kFrameCap));
    if (differences.empty())
        for (std::size_t i = 1; i < pieces.size(); ++i)
            differences.push_back(mixture.differenceByFeature(pieces[i - 1].stats, pieces[i].stats, kFrameCap));
    VoiceMixture::FeatureWeights weights;
    weights.fill(1.0);
    if (differences.empty()) return weights;
    std::vector<double> totals;
    for (const auto& d : differences) totals.push_back(std::accumulate(d.begin(), d.end(), 0.0));
    std::vector<double> sorted = totals;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    const double limit = kOutlierFactor * *middle;
    VoiceMixture::FeatureWeights mean{};
    double used = 0.0;
    for (std::size_t i = 0; i < differences.size(); ++i) {
        if (totals[i] > limit) continue;
        for (std::size_t d = 0; d < mean.size(); ++d) mean[d] += differences[i][d];
        used += 1.0;
    }
    for (std::size_t d = 0; d < mean.size(); ++d) weights[d] = used / std::max(mean[d], 1e-9);
    return weights;
}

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
VoiceGrouping clusterPieces(const std::vector<VoicePiece>& pieces, const VoiceMixture& mixture,
                            const VoiceMixture::FeatureWeights& weights)
{
    const std::size_t n = pieces.size();
    std::vector<SoundStats> groups(n);
    for (std::size_t i = 0; i < n; ++i) groups[i] = pieces[i].stats;
    std::vector<std::size_t> owner(n);
    for (std::size_t i = 0; i < n; ++i) owner[i] = i;

    auto order = [&](std::size_t i, std::size_t j) {
        return static_cast<float>(mixture.difference(groups[i], groups[j], kFrameCap, weights));
    };
    constexpr float kFar = std::numeric_limits<float>::infinity();
    std::vector<std::vector<float>> cost(n, std::vector<float>(n, kFar));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            cost[i][j] = cost[j][i] = order(i, j);
    std::vector<bool> alive(n, true);
    std::vector<std::size_t> nearest(n, 0);
    auto findNearest = [&](std::size_t i) {
        std::size_t best = i;
        for (std::size_t j = 0; j < n; ++j)
            if (alive[j] && j != i && (best == i || cost[i][j] < cost[i][best])) best = j;
        nearest[i] = best;
    };
    for (std::size_t i = 0; i < n; ++i) findNearest(i);

    std::vector<double> history; // the cost of each merge made
    VoiceGrouping grouping;
    while (true) {
        std::size_t keep = n;
        for (std::size_t i = 0; i < n; ++i)
            if (alive[i] && nearest[i] != i && (keep == n || cost[i][nearest[i]] < cost[keep][nearest[keep]])) keep = i;
        if (keep == n) break;
        const double next = cost[keep][nearest[keep]];
        double recent = 0.0;
        const std::size_t looked = std::min(kJumpHistory, history.size());
        for (std::size_t h = history.size() - looked; h < history.size(); ++h) recent += history[h] / static_cast<double>(looked);
        // A join is refused when it costs over both lines; how far it lies from that, as a ratio.
        const double overStop = std::log(std::max(next, 1e-9) / kStopFactor);
        const double overJump = looked == 0 ? overStop : std::log(std::max(next, 1e-9) / (kJumpFactor * std::max(recent, 1e-9)));
        if (overStop >= 0.0 && overJump >= 0.0) {
            grouping.splitMargin = std::min(overStop, overJump);
            break;
        }
        grouping.joinMargin = std::min(grouping.joinMargin, std::max(-overStop, -overJump));
        history.push_back(next);
        const std::size_t drop = nearest[keep];
        groups[keep].merge(groups[drop]);
        alive[drop] = false;
        for (auto& o : owner)
            if (o == drop) o = keep;
        for (std::size_t k = 0; k < n; ++k)
            if (alive[k] && k != keep)
                cost[keep][k] = cost[k][keep] = order(keep, k);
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
    grouping.voiceOfPiece.resize(n);
    for (std::size_t i = 0; i < n; ++i) grouping.voiceOfPiece[i] = index[owner[i]];
    return grouping;
}

} // namespace orvane::tessaly
