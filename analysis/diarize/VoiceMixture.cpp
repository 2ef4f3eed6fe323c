#include "VoiceMixture.h"

#include <algorithm>
#include <cmath>

namespace orvane::tessaly {

namespace {

constexpr std::size_t kMaxTrainingFrames = 20000; // evenly spread; a long episode adds nothing new
constexpr int kIterations = 8;
constexpr double kVarianceFloor = 0.01; // the features have unit variance over the speech
constexpr double kMinWeight = 1e-4;
// Frames are shared among the components by their spectrum alone: with the pitch in, a high
// voice and a low one would fill different components and never be compared sound by sound.
constexpr std::size_t kAssignDims = kCepstra;
// Pitch alone tells a man from a woman, so it has a share of its own rather than being averaged in
// with the cepstra; a small one, because one voice's pitch wanders with what is said (questions,
// emphasis) far more than its spectrum does, while the spectrum also tells the sexes apart.
constexpr double kPitchShare = 0.15;
constexpr double kComponentShare = 0.15;
constexpr double kRelevance = 8.0; // frames a component needs before a voice's mean counts fully

double logSumExp(const std::array<double, kMixtureComponents>& logs)
{
    const double top = *std::max_element(logs.begin(), logs.end());
    double total = 0.0;
    for (double value : logs) total += std::exp(value - top);
    return top + std::log(total);
}

} // namespace

double SoundStats::frames() const
{
    double total = 0.0;
    for (double c : count) total += c;
    return total;
}

void SoundStats::merge(const SoundStats& other)
{
    for (std::size_t c = 0; c < kMixtureComponents; ++c) {
        count[c] += other.count[c];
        for (std::size_t d = 0; d < kVoiceDims; ++d) sum[c][d] += other.sum[c][d];
    }
}

VoiceMixture::VoiceMixture(const std::vector<VoiceVector>& allFrames)
{
    std::vector<VoiceVector> frames;
    const std::size_t stride = std::max<std::size_t>(1, allFrames.size() / kMaxTrainingFrames);
    for (std::size_t f = 0; f < allFrames.size(); f += stride) frames.push_back(allFrames[f]);
    for (std::size_t c = 0; c < kMixtureComponents; ++c) {
        logWeight_[c] = -std::log(static_cast<double>(kMixtureComponents));
        inverseVariance_[c].fill(1.0);
        logNorm_[c] = 0.0;
        assignNorm_[c] = 0.0;
        // Start from frames spread over the recording: different moments, different sounds.
        if (!frames.empty()) {
            const auto& seed = frames[(2 * c + 1) * frames.size() / (2 * kMixtureComponents)];
            for (std::size_t d = 0; d < kVoiceDims; ++d) mean_[c][d] = seed[d];
        }
    }
    if (frames.size() < 2 * kMixtureComponents) return;

    for (int iteration = 0; iteration < kIterations; ++iteration) {
        SoundStats stats;
        std::array<std::array<double, kVoiceDims>, kMixtureComponents> squares{};
        for (const auto& frame : frames) {
            const auto shares = posteriors(frame);
            for (std::size_t c = 0; c < kMixtureComponents; ++c) {
                if (shares[c] == 0.0) continue;
                stats.count[c] += shares[c];
                for (std::size_t d = 0; d < kVoiceDims; ++d) {
                    stats.sum[c][d] += shares[c] * frame[d];
                    squares[c][d] += shares[c] * frame[d] * frame[d];
                }
            }
        }
        const double n = static_cast<double>(frames.size());
        for (std::size_t c = 0; c < kMixtureComponents; ++c) {
            const double count = stats.count[c];
            logWeight_[c] = std::log(std::max(count / n, kMinWeight));
            if (count < 1.0) continue; // an empty component keeps its place
            double logDet = 0.0;
            for (std::size_t d = 0; d < kVoiceDims; ++d) {
                const double m = stats.sum[c][d] / count;
                const double variance = std::max(squares[c][d] / count - m * m, kVarianceFloor);
                mean_[c][d] = m;
                inverseVariance_[c][d] = 1.0 / variance;
                logDet += std::log(variance);
                if (d + 1 == kAssignDims) assignNorm_[c] = -0.5 * logDet;
            }
            logNorm_[c] = -0.5 * logDet;
        }
    }
}

void VoiceMixture::componentLogs(const VoiceVector& frame,
                                 const std::array<std::array<double, kVoiceDims>, kMixtureComponents>& means,
                                 std::array<double, kMixtureComponents>& logs, std::size_t dims) const
{
    for (std::size_t c = 0; c < kMixtureComponents; ++c) {
        double distance = 0.0;
        for (std::size_t d = 0; d < dims; ++d) {
            const double delta = frame[d] - means[c][d];
            distance += delta * delta * inverseVariance_[c][d];
        }
        logs[c] = logWeight_[c] + (dims == kVoiceDims ? logNorm_[c] : assignNorm_[c]) - 0.5 * distance;
    }
}

std::array<double, kMixtureComponents> VoiceMixture::posteriors(const VoiceVector& frame) const
{
    std::array<double, kMixtureComponents> logs{};
    componentLogs(frame, mean_, logs, kAssignDims);
    const double total = logSumExp(logs);
    for (auto& value : logs) {
        value = std::exp(value - total);
        if (value < 1e-6) value = 0.0; // not worth the arithmetic
    }
    return logs;
}

void VoiceMixture::accumulate(const VoiceVector& frame, SoundStats& stats) const
{
    const auto shares = posteriors(frame);
    for (std::size_t c = 0; c < kMixtureComponents; ++c) {
        if (shares[c] == 0.0) continue;
        stats.count[c] += shares[c];
        for (std::size_t d = 0; d < kVoiceDims; ++d) stats.sum[c][d] += shares[c] * frame[d];
    }
}

VoiceMixture::FeatureWeights VoiceMixture::differenceByFeature(const SoundStats& a, const SoundStats& b, double frameCap) const
{
    const double scaleA = std::min(1.0, frameCap / std::max(a.frames(), 1e-9));
    const double scaleB = std::min(1.0, frameCap / std::max(b.frames(), 1e-9));
    FeatureWeights total{};
    // Voices that use different components (a high voice and a low one) share few frames per
    // component to compare; how differently the frames share out says it instead (chi-square
    // of the two stretches' component counts, per degree of freedom).
    const double framesA = a.frames() * scaleA;
    const double framesB = b.frames() * scaleB;
    double shares = 0.0;
    for (std::size_t c = 0; c < kMixtureComponents; ++c) {
        const double na = a.count[c] * scaleA;
        const double nb = b.count[c] * scaleB;
        const double pooled = (na + nb) / std::max(framesA + framesB, 1e-9);
        if (pooled < 1e-6) continue;
        const double expectedA = framesA * pooled;
        const double expectedB = framesB * pooled;
        shares += (na - expectedA) * (na - expectedA) / expectedA + (nb - expectedB) * (nb - expectedB) / expectedB;
    }
    total[kVoiceDims] = shares / static_cast<double>(kMixtureComponents - 1);
    for (std::size_t c = 0; c < kMixtureComponents; ++c) {
        if (a.count[c] < 1e-3 || b.count[c] < 1e-3) continue;
        const double na = a.count[c] * scaleA;
        const double nb = b.count[c] * scaleB;
        const double weight = na * nb / (na + nb) / static_cast<double>(kMixtureComponents);
        for (std::size_t d = 0; d < kVoiceDims; ++d) {
            const double delta = a.sum[c][d] / a.count[c] - b.sum[c][d] / b.count[c];
            total[d] += weight * delta * delta * inverseVariance_[c][d];
        }
    }
    return total;
}

double VoiceMixture::difference(const SoundStats& a, const SoundStats& b, double frameCap, const FeatureWeights& weights) const
{
    const auto perFeature = differenceByFeature(a, b, frameCap);
    double spectrum = 0.0;
    for (std::size_t d = 0; d < kCepstra; ++d) spectrum += perFeature[d] * weights[d];
    spectrum /= static_cast<double>(kCepstra);
    const double pitch = perFeature[kCepstra] * weights[kCepstra];
    const double shares = perFeature[kVoiceDims] * weights[kVoiceDims];
    return (1.0 - kPitchShare - kComponentShare) * spectrum + kPitchShare * pitch + kComponentShare * shares;
}

VoiceMixture::Voice VoiceMixture::adapt(const SoundStats& stats) const
{
    Voice voice;
    for (std::size_t c = 0; c < kMixtureComponents; ++c) {
        const double share = stats.count[c] / (stats.count[c] + kRelevance);
        for (std::size_t d = 0; d < kVoiceDims; ++d) {
            const double own = stats.count[c] > 0 ? stats.sum[c][d] / stats.count[c] : mean_[c][d];
            voice.mean[c][d] = share * own + (1.0 - share) * mean_[c][d];
        }
    }
    return voice;
}

double VoiceMixture::logLikelihood(const VoiceVector& frame, const Voice& voice) const
{
    std::array<double, kMixtureComponents> logs{};
    componentLogs(frame, voice.mean, logs, kVoiceDims);
    return logSumExp(logs);
}

} // namespace orvane::tessaly
