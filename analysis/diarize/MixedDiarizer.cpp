/*
 * Labels the voices in one mixed track. Features are scaled over the speech frames, a VoiceMixture
 * is fitted to those frames, and pieces of speech are clustered into voices; voices too small to
 * be a participant are then folded into the nearest one. If only one voice is left, all speech
 * becomes voice 0. Otherwise, in each pass every voice gets an adapted model, each speech frame is
 * scored against every model, and each run is relabelled by Viterbi. After the first pass the
 * voices are re-estimated from the new labels, and the last pass finishes by moving the changes
 * onto the frames where the evidence flips.
 */
#include "MixedDiarizer.h"

#include "ChangeRefinement.h"
#include "SpeechActivity.h"
#include "VoiceClustering.h"
#include "VoiceMixture.h"

#include <algorithm>
#include <cmath>

namespace orvane::tessaly {

namespace {

// Lower bound on a voice's frames; the share rule takes over above 7500 speech frames, so 20000
// speech frames need 800.
constexpr std::size_t kMinVoiceFrames = 300;
constexpr double kMinVoiceShare = 0.04; // a voice holds at least this share of the speech
constexpr std::ptrdiff_t kSmoothingRadius = 15; // frames each side
// Switching voices costs 40 in summed smoothed log-likelihood, so the new voice must outscore the
// old one by that much over the frames that follow.
constexpr double kSwitchPenalty = 40.0;
// The first pass relabels and re-estimates the voices; the second relabels and then refines the
// changes.
constexpr int kRelabelPasses = 2;
constexpr std::size_t kRefineReach = 100; // frames: a change moves by at most a second

// Features scaled to zero mean and unit variance over the speech, so no coefficient dominates.
std::vector<VoiceVector> normalise(const std::vector<VoiceVector>& features, const std::vector<bool>& speech)
{
    std::array<double, kVoiceDims> sum{};
    std::array<double, kVoiceDims> squares{};
    double count = 0.0;
    for (std::size_t f = 0; f < features.size(); ++f) {
        if (!speech[f]) continue;
        count += 1.0;
        for (std::size_t d = 0; d < kVoiceDims; ++d) {
            sum[d] += features[f][d];
            squares[d] += static_cast<double>(features[f][d]) * features[f][d];
        }
    }
    std::vector<VoiceVector> result = features;
    // With fewer than two speech frames the features come back unscaled.
    if (count < 2) return result;
    // Every frame, speech or not, is scaled with the statistics of the speech frames.
    for (auto& frame : result)
        for (std::size_t d = 0; d < kVoiceDims; ++d) {
            const double mean = sum[d] / count;
            // The variance floor of 1e-6 (deviation 0.001) keeps a constant coefficient from
            // dividing by zero.
            const double deviation = std::sqrt(std::max(squares[d] / count - mean * mean, 1e-6));
            frame[d] = static_cast<float>((frame[d] - mean) / deviation);
        }
    return result;
}

std::vector<SoundStats> voicesOfPieces(const std::vector<VoicePiece>& pieces, const std::vector<int>& voiceOfPiece)
{
    // Voice k collects every piece labelled k, so the vector reaches up to the largest index.
    const int count = voiceOfPiece.empty() ? 0 : *std::max_element(voiceOfPiece.begin(), voiceOfPiece.end()) + 1;
    std::vector<SoundStats> voices(static_cast<std::size_t>(count));
    for (std::size_t p = 0; p < pieces.size(); ++p) voices[static_cast<std::size_t>(voiceOfPiece[p])].merge(pieces[p].stats);
    return voices;
}

// Voices too small to be a participant (a cough, a laugh, a piece spanning a turn) join the
// voice they sound most like.
std::vector<SoundStats> absorbSmallVoices(std::vector<SoundStats> voices, double speechFrames, const VoiceMixture& mixture,
                                          const VoiceMixture::FeatureWeights& weights)
{
    const double minimum = std::max(static_cast<double>(kMinVoiceFrames), kMinVoiceShare * speechFrames);
    // Largest first: the biggest voice is always kept, and each small voice can only join one that
    // is already kept.
    std::sort(voices.begin(), voices.end(), [](const SoundStats& a, const SoundStats& b) { return a.frames() > b.frames(); });
    std::vector<SoundStats> kept;
    for (auto& voice : voices) {
        if (kept.empty() || voice.frames() >= minimum) {
            kept.push_back(voice);
            continue;
        }
        // Merging grows the kept voice, which changes how later small voices compare with it.
        auto nearest = std::min_element(kept.begin(), kept.end(), [&](const SoundStats& a, const SoundStats& b) {
            return mixture.difference(a, voice, minimum, weights) < mixture.difference(b, voice, minimum, weights);
        });
        nearest->merge(voice);
    }
    return kept;
}

// Labels each speech run with a Viterbi pass over smoothed per-voice likelihoods.
void relabelRun(const std::vector<std::vector<double>>& frameScores, const FrameSpan& run, FrameLabels& labels)
{
    const std::size_t length = run.length();
    const std::size_t voiceCount = frameScores.size();
    // Prefix sums let each smoothed value be an O(1) window mean.
    std::vector<std::vector<double>> likelihood(voiceCount, std::vector<double>(length + 1, 0.0)); // prefix sums
    for (std::size_t v = 0; v < voiceCount; ++v)
        for (std::size_t t = 0; t < length; ++t) likelihood[v][t + 1] = likelihood[v][t] + frameScores[v][run.begin + t];
    // The mean over up to 31 frames, cut at the run's edges; t = 0 averages frames 0 to 15.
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
            // A voice takes the best path only when that path, less the penalty, beats staying; at
            // the first frame nothing switches, and a voice that is already the best never
            // switches to itself.
            const bool switchPays = t > 0 && bestScore - kSwitchPenalty > score[v];
            from[t][v] = switchPays ? bestIndex : static_cast<int>(v);
            next[v] = (switchPays ? bestScore - kSwitchPenalty : score[v]) + smoothed(v, t);
        }
        score = std::move(next);
    }
    // Backtracks from the best final score through `from`, writing labels from the run's end.
    int voice = static_cast<int>(std::max_element(score.begin(), score.end()) - score.begin());
    for (std::size_t t = length; t-- > 0;) {
        labels[run.begin + t] = voice;
        voice = from[t][static_cast<std::size_t>(voice)];
    }
}

} // namespace

MixedVoices labelVoicesByClustering(const std::vector<VoiceVector>& rawFeatures, const std::vector<bool>& speech)
{
    MixedVoices result{FrameLabels(speech.size(), kNoSpeech), VoiceGrouping::kNoMarginNear, std::nullopt};
    FrameLabels& labels = result.labels;
    const auto runs = speechRuns(speech);
    if (runs.empty()) return result;
    const auto features = normalise(rawFeatures, speech);
    std::vector<VoiceVector> speechFeatures;
    for (const auto& run : runs)
        speechFeatures.insert(speechFeatures.end(), features.begin() + static_cast<std::ptrdiff_t>(run.begin),
                              features.begin() + static_cast<std::ptrdiff_t>(run.end));
    const double speechFrames = static_cast<double>(speechFeatures.size());
    const VoiceMixture mixture(speechFeatures);

    const auto pieces = voicePieces(features, runs, mixture);
    const auto weights = oneVoiceWeights(pieces, mixture);
    const auto grouping = clusterPieces(pieces, mixture, weights);
    result.joinMargin = grouping.joinMargin;
    result.splitMargin = grouping.splitMargin;
    auto voices = absorbSmallVoices(voicesOfPieces(pieces, grouping.voiceOfPiece), speechFrames, mixture, weights);
    if (voices.size() <= 1) {
        // A single voice: every speech frame is voice 0.
        for (const auto& run : runs) std::fill(labels.begin() + static_cast<std::ptrdiff_t>(run.begin), labels.begin() + static_cast<std::ptrdiff_t>(run.end), 0);
        return result;
    }

    for (int pass = 0; pass < kRelabelPasses; ++pass) {
        std::vector<std::vector<double>> frameScores;
        for (const auto& voice : voices) {
            // Voices under 75 frames get no model, so labels index frameScores, not voices.
            if (voice.frames() < kMinVoiceFrames / 4) continue;
            const auto model = mixture.adapt(voice);
            std::vector<double> scores(features.size(), 0.0);
            for (const auto& run : runs)
                for (std::size_t f = run.begin; f < run.end; ++f) scores[f] = mixture.logLikelihood(features[f], model);
            frameScores.push_back(std::move(scores));
        }
        for (const auto& run : runs) relabelRun(frameScores, run, labels);
        if (pass + 1 == kRelabelPasses) {
            // The refinement reuses this pass's scores and labels, so cuts move only within runs.
            refineChanges(labels, frameScores, runs, kRefineReach);
            break;
        }
        // Voices are rebuilt to match frameScores indices. A voice that won no frames ends up with
        // empty stats and is skipped on the next pass.
        voices.assign(frameScores.size(), SoundStats{});
        for (std::size_t f = 0; f < labels.size(); ++f)
            if (labels[f] >= 0) mixture.accumulate(features[f], voices[static_cast<std::size_t>(labels[f])]);
    }
    return result;
}

} // namespace orvane::tessaly
