#include "VoiceClustering.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane::tessaly {

namespace {

constexpr std::size_t kPieceFrames = 250;
constexpr std::size_t kMinPieceFrames = 80;
// Semitones against normalised cepstra: two voices two semitones apart differ about as much in
// pitch as in a few cepstra, while an octave still dominates.
constexpr double kPitchWeight = 0.3;
// Ward's cost over the spread of one voice's pieces is about 1 for two groups of one voice and
// stays under 8 on every episode measured; two voices of one sex cost 20 and more (but two
// synthetic female voices 2 semitones apart only 8: those merge).
constexpr double kMaxMergeCost = 12.0;
constexpr double kWeightCap = 10.0; // pieces

double squaredDistance(const VoicePrint& a, const VoicePrint& b)
{
    double total = 0.0;
    for (std::size_t d = 0; d < kPrintDims; ++d) total += (a[d] - b[d]) * (a[d] - b[d]);
    return total;
}

// Half the median squared distance between touching pieces of one speech run: pieces that
// follow one another without a pause are nearly always one voice, so this is how far apart one
// voice's pieces fall on this recording.
double pieceSpread(const std::vector<VoicePiece>& pieces)
{
    std::vector<double> distances;
    for (std::size_t i = 1; i < pieces.size(); ++i)
        if (pieces[i - 1].span.end == pieces[i].span.begin) distances.push_back(squaredDistance(pieces[i - 1].print, pieces[i].print));
    if (distances.empty())
        for (std::size_t i = 1; i < pieces.size(); ++i) distances.push_back(squaredDistance(pieces[i - 1].print, pieces[i].print));
    if (distances.empty()) return 1.0;
    const auto middle = distances.begin() + static_cast<std::ptrdiff_t>(distances.size() / 2);
    std::nth_element(distances.begin(), middle, distances.end());
    return std::max(0.5 * *middle, 1e-6);
}

struct Group {
    VoicePrint centre{};
    double weight = 0.0;
};

// Ward's cost in units of the spread, with each group's weight capped: beyond a few dozen
// seconds a voice's centre moves no closer to the truth (the words, the mood change), so two large
// groups of one voice would otherwise cost more the longer the episode.
double wardCost(const Group& a, const Group& b, double spread)
{
    const double wa = std::min(a.weight, kWeightCap);
    const double wb = std::min(b.weight, kWeightCap);
    return squaredDistance(a.centre, b.centre) * wa * wb / ((wa + wb) * spread);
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
                piece.print[kCepstra] += kPitchWeight * raw[f][kCepstra];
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
    const double spread = pieceSpread(pieces);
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
