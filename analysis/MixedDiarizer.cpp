/*
 * Labels every frame of one mixed track with a voice index, or kNoSpeech outside speech. Features
 * are normalised over the speech frames, and the speech runs are cut into pieces and clustered.
 * Clusters below a size floor are merged into their nearest kept neighbour. The survivors'
 * diagonal Gaussians then relabel each run with a penalised Viterbi pass, done twice,
 * re-estimating the models from the new labels after each pass. With one cluster or none, every
 * speech frame gets voice 0.
 */
#include "MixedDiarizer.h"

#include "GaussianStats.h"
#include "SpeechActivity.h"
#include "VoiceClustering.h"

#include <algorithm>
#include <cmath>

namespace orvane::tessaly {

namespace {

constexpr std::size_t kMinVoiceFrames = 300;
constexpr double kMinVoiceShare = 0.04; // a voice holds at least this share of the speech
// A cluster with fewer frames than this gets no model in a relabelling pass, so its frames go to
// other voices.
constexpr double kMinModelFrames = 80.0;
// The smoothing window is 31 frames wide, clipped at the edges of a run.
constexpr std::ptrdiff_t kSmoothingRadius = 15; // frames each side
// Cost, in summed smoothed log-likelihood, of changing voice between two frames. Short stretches
// favouring another voice therefore do not flip the label.
constexpr double kSwitchPenalty = 40.0;
constexpr int kRelabelPasses = 2;

// Cepstra scaled to zero mean and unit variance over the speech, so no coefficient dominates.
std::vector<VoiceVector> normalise(const std::vector<VoiceVector>& features, const std::vector<bool>& speech)
{
    GaussianStats stats;
    for (std::size_t f = 0; f < features.size(); ++f)
        if (speech[f]) stats.add(features[f]);
    std::vector<VoiceVector> result = features;
    // With fewer than two speech frames, the features are returned unscaled.
    if (stats.count < 2) return result;
    for (auto& frame : result)
        for (std::size_t d = 0; d < kVoiceDims; ++d)
            frame[d] = static_cast<float>((frame[d] - stats.mean(d)) / std::sqrt(stats.variance(d)));
    return result;
}

struct Cluster {
    GaussianStats stats;
};

std::vector<Cluster> voicesOfPieces(const std::vector<VoiceVector>& features, const std::vector<VoicePiece>& pieces,
                                    const std::vector<int>& voiceOfPiece)
{
    // The number of voices is the largest label plus one, so every label must be nonnegative.
    const int count = voiceOfPiece.empty() ? 0 : *std::max_element(voiceOfPiece.begin(), voiceOfPiece.end()) + 1;
    std::vector<Cluster> voices(static_cast<std::size_t>(count));
    for (std::size_t p = 0; p < pieces.size(); ++p)
        for (std::size_t f = pieces[p].span.begin; f < pieces[p].span.end; ++f)
            voices[static_cast<std::size_t>(voiceOfPiece[p])].stats.add(features[f]);
    return voices;
}

// Voices too small to be a participant (a cough, a laugh, a piece spanning a turn) join the
// voice they resemble most.
std::vector<Cluster> absorbSmallVoices(std::vector<Cluster> clusters, double speechFrames)
{
    // The floor is the larger of 300 frames and 4% of the speech. For example, 20000 speech frames
    // give max(300, 800) = 800, while 5000 give 300.
    const double minimum = std::max(static_cast<double>(kMinVoiceFrames), kMinVoiceShare * speechFrames);
    // Sorting largest first means the biggest cluster is always kept, and a small cluster can only
    // merge into one already kept.
    std::sort(clusters.begin(), clusters.end(), [](const Cluster& a, const Cluster& b) { return a.stats.count > b.stats.count; });
    std::vector<Cluster> kept;
    for (auto& cluster : clusters) {
        if (kept.empty() || cluster.stats.count >= minimum) {
            kept.push_back(std::move(cluster));
            continue;
        }
        // Each comparison recomputes both distances to the small cluster. Merged clusters grow,
        // but their size is not checked again.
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
    // The prefix sums let `smoothed` average any window in constant time.
    std::vector<std::vector<double>> likelihood(voiceCount, std::vector<double>(length + 1, 0.0)); // prefix sums
    for (std::size_t v = 0; v < voiceCount; ++v)
        for (std::size_t t = 0; t < length; ++t)
            likelihood[v][t + 1] = likelihood[v][t] + voices[v].logLikelihood(features[run.begin + t]);
    auto smoothed = [&](std::size_t v, std::size_t t) {
        const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(t) - kSmoothingRadius));
        // Near an edge, the average divides by the clipped width. For example, at t = 0 it
        // averages frames 0 to 15, which is 16 frames.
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
            // Each voice either stays on its own path or jumps from the best previous voice at the
            // penalty. Checking only the best voice is enough because every switch costs the same.
            // The jump is taken only when strictly better, and never at the first frame.
            const bool switchPays = t > 0 && bestScore - kSwitchPenalty > score[v];
            from[t][v] = switchPays ? bestIndex : static_cast<int>(v);
            next[v] = (switchPays ? bestScore - kSwitchPenalty : score[v]) + smoothed(v, t);
        }
        score = std::move(next);
    }
    // Backtracking starts from the best final voice and follows `from` to the start of the run.
    int voice = static_cast<int>(std::max_element(score.begin(), score.end()) - score.begin());
    // `t-- > 0` counts down from length − 1 to 0 without unsigned wrap-around.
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

    const auto pieces = voicePieces(features, rawFeatures, runs);
    auto clusters = absorbSmallVoices(voicesOfPieces(features, pieces, clusterPieces(pieces)), speechFrames);
    // Zero or one cluster means a single voice, so the Viterbi passes are skipped.
    if (clusters.size() <= 1) {
        for (const auto& run : runs) std::fill(labels.begin() + static_cast<std::ptrdiff_t>(run.begin), labels.begin() + static_cast<std::ptrdiff_t>(run.end), 0);
        return labels;
    }

    std::vector<GaussianStats> stats;
    for (const auto& cluster : clusters) stats.push_back(cluster.stats);
    for (int pass = 0; pass < kRelabelPasses; ++pass) {
        std::vector<DiagonalGaussian> voices;
        for (const auto& s : stats)
            if (s.count >= kMinModelFrames) voices.emplace_back(s);
        for (const auto& run : runs) relabelRun(features, voices, run, labels);
        // The stats are rebuilt with one entry per model used in this pass, since labels index
        // that model list. A model that won few frames falls below the frame minimum and is
        // dropped in the next pass.
        stats.assign(voices.size(), GaussianStats{});
        for (std::size_t f = 0; f < labels.size(); ++f)
            if (labels[f] >= 0) stats[static_cast<std::size_t>(labels[f])].add(features[f]);
    }
    return labels;
}

} // namespace orvane::tessaly
