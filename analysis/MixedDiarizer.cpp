#include "MixedDiarizer.h"

#include "GaussianStats.h"
#include "SpeechActivity.h"

#include <algorithm>
#include <limits>

namespace orvane::tessaly {

namespace {

constexpr std::size_t kPieceFrames = 250;   // speech is clustered in pieces of up to 2.5 s
constexpr std::size_t kMinPieceFrames = 80; // shorter pieces are labelled afterwards
// Per-frame distances (see voiceDistance) between pieces of one voice stay below about 0.9,
// short noisy pieces included; two distinct voices sit near 2. Neighbouring pieces join first
// under a stricter bound.
constexpr double kMergeDistance = 1.0;
constexpr double kJoinDistance = 0.3;
constexpr double kMinVoiceShare = 0.04;     // a voice holds at least this share of the speech
constexpr std::size_t kMinVoiceFrames = 300;
constexpr std::ptrdiff_t kSmoothingRadius = 15; // frames each side
constexpr double kSwitchPenalty = 40.0;
constexpr int kRelabelPasses = 2;

// Cepstra scaled to zero mean and unit variance over the speech, so no coefficient dominates.
std::vector<VoiceVector> normalise(const std::vector<VoiceVector>& features, const std::vector<bool>& speech)
{
    GaussianStats stats;
    for (std::size_t f = 0; f < features.size(); ++f)
        if (speech[f]) stats.add(features[f]);
    std::vector<VoiceVector> result = features;
    if (stats.count < 2) return result;
    for (auto& frame : result)
        for (std::size_t d = 0; d < kVoiceDims; ++d)
            frame[d] = static_cast<float>((frame[d] - stats.mean(d)) / std::sqrt(stats.variance(d)));
    return result;
}

struct Cluster {
    GaussianStats stats;
};

std::vector<Cluster> initialPieces(const std::vector<VoiceVector>& features, const std::vector<FrameSpan>& runs)
{
    std::vector<Cluster> pieces;
    for (const auto& run : runs) {
        const std::size_t count = (run.length() + kPieceFrames - 1) / kPieceFrames;
        for (std::size_t p = 0; p < count; ++p) {
            const FrameSpan span{run.begin + run.length() * p / count, run.begin + run.length() * (p + 1) / count};
            if (span.length() < kMinPieceFrames) continue;
            Cluster piece;
            for (std::size_t f = span.begin; f < span.end; ++f) piece.stats.add(features[f]);
            pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

// Neighbouring pieces of one voice are joined first, so the bottom-up pass starts from turns.
// Each piece is compared with the piece before it, not with the growing group: a group that
// already spans two voices would swallow everything after it.
std::vector<Cluster> joinNeighbours(std::vector<Cluster> pieces)
{
    std::vector<Cluster> joined;
    const GaussianStats* previous = nullptr;
    GaussianStats previousStats;
    for (auto& piece : pieces) {
        const GaussianStats stats = piece.stats;
        if (previous && voiceDistance(*previous, stats) < kJoinDistance) {
            joined.back().stats.merge(stats);
        } else {
            joined.push_back(std::move(piece));
        }
        previousStats = stats;
        previous = &previousStats;
    }
    return joined;
}

// Bottom-up merging: always the closest pair next, until none is close enough. Each
// group remembers its nearest neighbour, so a merge costs one pass over the groups, not a scan of
// every pair (a two-hour episode starts from a few thousand pieces).
std::vector<Cluster> mergeBottomUp(std::vector<Cluster> clusters)
{
    const std::size_t n = clusters.size();
    constexpr double kFar = std::numeric_limits<double>::infinity();
    std::vector<std::vector<double>> distance(n, std::vector<double>(n, kFar));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) distance[i][j] = distance[j][i] = voiceDistance(clusters[i].stats, clusters[j].stats);
    std::vector<bool> alive(n, true);
    std::vector<std::size_t> nearest(n, 0);
    auto findNearest = [&](std::size_t i) {
        std::size_t best = i;
        for (std::size_t j = 0; j < n; ++j)
            if (alive[j] && j != i && (best == i || distance[i][j] < distance[i][best])) best = j;
        nearest[i] = best;
    };
    for (std::size_t i = 0; i < n; ++i) findNearest(i);

    while (true) {
        std::size_t keep = n;
        for (std::size_t i = 0; i < n; ++i)
            if (alive[i] && nearest[i] != i && (keep == n || distance[i][nearest[i]] < distance[keep][nearest[keep]])) keep = i;
        if (keep == n || distance[keep][nearest[keep]] >= kMergeDistance) break;
        const std::size_t drop = nearest[keep];
        clusters[keep].stats.merge(clusters[drop].stats);
        alive[drop] = false;
        for (std::size_t k = 0; k < n; ++k)
            if (alive[k] && k != keep) distance[keep][k] = distance[k][keep] = voiceDistance(clusters[keep].stats, clusters[k].stats);
        for (std::size_t k = 0; k < n; ++k) {
            if (!alive[k]) continue;
            if (k == keep || nearest[k] == keep || nearest[k] == drop) findNearest(k);
            else if (distance[k][keep] < distance[k][nearest[k]]) nearest[k] = keep;
        }
    }
    std::vector<Cluster> result;
    for (std::size_t i = 0; i < n; ++i)
        if (alive[i]) result.push_back(std::move(clusters[i]));
    return result;
}

// Voices too small to be a participant (a cough, a laugh, a piece spanning a turn) join the
// voice they resemble most.
std::vector<Cluster> absorbSmallVoices(std::vector<Cluster> clusters, double speechFrames)
{
    const double minimum = std::max(static_cast<double>(kMinVoiceFrames), kMinVoiceShare * speechFrames);
    std::sort(clusters.begin(), clusters.end(), [](const Cluster& a, const Cluster& b) { return a.stats.count > b.stats.count; });
    std::vector<Cluster> kept;
    for (auto& cluster : clusters) {
        if (kept.empty() || cluster.stats.count >= minimum) {
            kept.push_back(std::move(cluster));
            continue;
        }
        auto nearest = std::min_element(kept.begin(), kept.end(), [&](const Cluster& a, const Cluster& b) {
            return voiceDistance(a.stats, cluster.stats) < voiceDistance(b.stats, cluster.stats);
        });
        nearest->stats.merge(cluster.stats);
    }
    return kept;
}

// Labels each speech run with a Viterbi pass over smoothed per-voice likelihoods.
void relabelRun(const std::vector<VoiceVector>& features, const std::vector<DiagonalGaussian>& voices,
                const FrameSpan& run, FrameLabels& labels)
{
    const std::size_t length = run.length();
    const std::size_t voiceCount = voices.size();
    std::vector<std::vector<double>> likelihood(voiceCount, std::vector<double>(length + 1, 0.0)); // prefix sums
    for (std::size_t v = 0; v < voiceCount; ++v)
        for (std::size_t t = 0; t < length; ++t)
            likelihood[v][t + 1] = likelihood[v][t] + voices[v].logLikelihood(features[run.begin + t]);
    auto smoothed = [&](std::size_t v, std::size_t t) {
        const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(t) - kSmoothingRadius));
        const std::size_t to = std::min(length, t + static_cast<std::size_t>(kSmoothingRadius) + 1);
        return (likelihood[v][to] - likelihood[v][from]) / static_cast<double>(to - from);
    };

    std::vector<double> score(voiceCount, 0.0);
    std::vector<std::vector<int>> from(length, std::vector<int>(voiceCount, 0));
    for (std::size_t t = 0; t < length; ++t) {
        const auto bestPrevious = std::max_element(score.begin(), score.end());
        const int bestIndex = static_cast<int>(bestPrevious - score.begin());
        const double bestScore = *bestPrevious;
        std::vector<double> next(voiceCount);
        for (std::size_t v = 0; v < voiceCount; ++v) {
            const bool switchPays = t > 0 && bestScore - kSwitchPenalty > score[v];
            from[t][v] = switchPays ? bestIndex : static_cast<int>(v);
            next[v] = (switchPays ? bestScore - kSwitchPenalty : score[v]) + smoothed(v, t);
        }
        score = std::move(next);
    }
    int voice = static_cast<int>(std::max_element(score.begin(), score.end()) - score.begin());
    for (std::size_t t = length; t-- > 0;) {
        labels[run.begin + t] = voice;
        voice = from[t][static_cast<std::size_t>(voice)];
    }
}

} // namespace

FrameLabels labelVoicesByClustering(const std::vector<VoiceVector>& rawFeatures, const std::vector<bool>& speech)
{
    FrameLabels labels(speech.size(), kNoSpeech);
    const auto runs = speechRuns(speech);
    if (runs.empty()) return labels;
    const auto features = normalise(rawFeatures, speech);
    double speechFrames = 0.0;
    for (const auto& run : runs) speechFrames += static_cast<double>(run.length());

    auto clusters = absorbSmallVoices(mergeBottomUp(joinNeighbours(initialPieces(features, runs))), speechFrames);
    if (clusters.size() <= 1) {
        for (const auto& run : runs) std::fill(labels.begin() + static_cast<std::ptrdiff_t>(run.begin), labels.begin() + static_cast<std::ptrdiff_t>(run.end), 0);
        return labels;
    }

    std::vector<GaussianStats> stats;
    for (const auto& cluster : clusters) stats.push_back(cluster.stats);
    for (int pass = 0; pass < kRelabelPasses; ++pass) {
        std::vector<DiagonalGaussian> voices;
        for (const auto& s : stats)
            if (s.count >= kMinPieceFrames) voices.emplace_back(s);
        for (const auto& run : runs) relabelRun(features, voices, run, labels);
        stats.assign(voices.size(), GaussianStats{});
        for (std::size_t f = 0; f < labels.size(); ++f)
            if (labels[f] >= 0) stats[static_cast<std::size_t>(labels[f])].add(features[f]);
    }
    return labels;
}

} // namespace orvane::tessaly
