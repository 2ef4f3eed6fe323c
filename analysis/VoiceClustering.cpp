#include "VoiceClustering.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane::tessaly {

namespace {

constexpr std::size_t kPieceFrames = 250;
constexpr std::size_t kMinPieceFrames = 80;
// Ward's cost in units of one voice's spread is about 1 for two groups of one voice and stays
// under 7 on every episode measured; two voices cost 9 (two synthetic female voices two
// semitones apart) to 20 and more for two similar male voices with a minute each.
constexpr double kMaxMergeCost = 8.0;
constexpr double kWeightCap = 10.0; // pieces
// Touching pieces further apart than this many times the median are taken for a voice change
// without a pause and left out of the spread.
constexpr double kOutlierFactor = 3.0;

double squaredDistance(const VoicePrint& a, const VoicePrint& b)
{
    double total = 0.0;
    for (std::size_t d = 0; d < kPrintDims; ++d) total += (a[d] - b[d]) * (a[d] - b[d]);
    return total;
}

// How far one voice's pieces fall apart on this recording, per dimension: half the mean squared
// difference between touching pieces of one speech run, which are nearly always one voice.
// Dividing by it weighs each dimension by how steady it is within a voice.
VoicePrint pieceSpread(const std::vector<VoicePiece>& pieces)
{
    std::vector<std::pair<const VoicePiece*, const VoicePiece*>> pairs;
    for (std::size_t i = 1; i < pieces.size(); ++i)
        if (pieces[i - 1].span.end == pieces[i].span.begin) pairs.emplace_back(&pieces[i - 1], &pieces[i]);
    if (pairs.empty())
        for (std::size_t i = 1; i < pieces.size(); ++i) pairs.emplace_back(&pieces[i - 1], &pieces[i]);
    VoicePrint spread;
    spread.fill(1.0);
    if (pairs.empty()) return spread;

    std::vector<double> distances;
    for (const auto& [a, b] : pairs) distances.push_back(squaredDistance(a->print, b->print));
    std::vector<double> sorted = distances;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    const double limit = kOutlierFactor * *middle;

    spread.fill(0.0);
    double used = 0.0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (distances[i] > limit) continue;
        for (std::size_t d = 0; d < kPrintDims; ++d) {
            const double delta = pairs[i].first->print[d] - pairs[i].second->print[d];
            spread[d] += 0.5 * delta * delta;
        }
        used += 1.0;
    }
    for (auto& value : spread) value = std::max(value / std::max(used, 1.0), 1e-6);
    return spread;
}

struct Group {
    VoicePrint centre{};
    double weight = 0.0;
};

// Ward's cost in units of the spread, with each group's weight capped: beyond a few dozen
// seconds a voice's centre moves no closer to the truth (the words, the mood change), so two large
// groups of one voice would otherwise cost more the longer the episode.
double wardCost(const Group& a, const Group& b, const VoicePrint& spread)
{
    const double wa = std::min(a.weight, kWeightCap);
    const double wb = std::min(b.weight, kWeightCap);
    double distance = 0.0;
    for (std::size_t d = 0; d < kPrintDims; ++d) distance += (a.centre[d] - b.centre[d]) * (a.centre[d] - b.centre[d]) / spread[d];
    return distance / kPrintDims * wa * wb / (wa + wb);
}

} // namespace

std::vector<VoicePiece> voicePieces(const std::vector<VoiceVector>& normalised, const std::vector<VoiceVector>& raw,
                                    const std::vector<FrameSpan>& runs)
{
    std::vector<VoicePiece> pieces;
    for (const auto& run : runs) {
        const std::size_t count = (run.length() + kPieceFrames - 1) / kPieceFrames;
        for (std::size_t p = 0; p < count; ++p) {
            const FrameSpan span{run.begin + run.length() * p / count, run.begin + run.length() * (p + 1) / count};
            if (span.length() < kMinPieceFrames) continue;
            VoicePiece piece{span, {}, static_cast<double>(span.length()) / kPieceFrames};
            for (std::size_t f = span.begin; f < span.end; ++f) {
                for (std::size_t d = 0; d < kCepstra; ++d) piece.print[d] += normalised[f][d];
                piece.print[kCepstra] += raw[f][kCepstra];
            }
            for (auto& value : piece.print) value /= static_cast<double>(span.length());
            pieces.push_back(piece);
        }
    }
    return pieces;
}

// Ward's criterion is reducible, so each group's nearest neighbour can be kept up to date after
// a merge instead of rescanning every pair (a two-hour episode has a few thousand pieces).
std::vector<int> clusterPieces(const std::vector<VoicePiece>& pieces)
{
    const std::size_t n = pieces.size();
    const VoicePrint spread = pieceSpread(pieces);
    std::vector<Group> groups(n);
    for (std::size_t i = 0; i < n; ++i) groups[i] = {pieces[i].print, pieces[i].weight};
    std::vector<std::size_t> owner(n);
    for (std::size_t i = 0; i < n; ++i) owner[i] = i;

    constexpr double kFar = std::numeric_limits<double>::infinity();
    std::vector<std::vector<float>> cost(n, std::vector<float>(n, static_cast<float>(kFar)));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) cost[i][j] = cost[j][i] = static_cast<float>(wardCost(groups[i], groups[j], spread));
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
        if (keep == n || cost[keep][nearest[keep]] >= kMaxMergeCost) break;
        const std::size_t drop = nearest[keep];
        Group& kept = groups[keep];
        const Group& dropped = groups[drop];
        const double weight = kept.weight + dropped.weight;
        for (std::size_t d = 0; d < kPrintDims; ++d)
            kept.centre[d] = (kept.centre[d] * kept.weight + dropped.centre[d] * dropped.weight) / weight;
        kept.weight = weight;
        alive[drop] = false;
        for (auto& o : owner)
            if (o == drop) o = keep;
        for (std::size_t k = 0; k < n; ++k)
            if (alive[k] && k != keep) cost[keep][k] = cost[k][keep] = static_cast<float>(wardCost(kept, groups[k], spread));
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
