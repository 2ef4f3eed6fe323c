#pragma once

#include "VoiceFeatures.h"

#include <array>
#include <vector>

namespace orvane::tessaly {

// A small Gaussian mixture fitted to every voice of one recording together: each component stands
// for a kind of sound (a vowel colour, a fricative). Comparing two stretches component by component
// compares the same sounds in both, so what is said no longer hides who says it.
constexpr std::size_t kMixtureComponents = 16;

// What a stretch of frames holds per component: soft frame counts and feature sums.
struct SoundStats {
    std::array<double, kMixtureComponents> count{};
    std::array<std::array<double, kVoiceDims>, kMixtureComponents> sum{};

    double frames() const;
    void merge(const SoundStats& other);
};

class VoiceMixture {
public:
    // Fits the mixture to `frames` (normalised voice features); deterministic.
    explicit VoiceMixture(const std::vector<VoiceVector>& frames);

    // Adds one frame to `stats`, shared among the components by their posterior.
    void accumulate(const VoiceVector& frame, SoundStats& stats) const;

    // How far apart two stretches sound: per feature, the squared differences of their
    // per-component means over the component's spread, weighted by how many frames back each
    // mean (about one for two stretches of one voice whose frames were independent), and how
    // differently their frames share out among the components. Each side counts at most
    // `frameCap` frames. The spectrum, the pitch and the sharing are weighed as three parts.
    // One entry per feature, and a last one for how the frames share out among the components.
    using FeatureWeights = std::array<double, kVoiceDims + 1>;
    double difference(const SoundStats& a, const SoundStats& b, double frameCap, const FeatureWeights& weights) const;
    // The same per feature, unweighted.
    FeatureWeights differenceByFeature(const SoundStats& a, const SoundStats& b, double frameCap) const;

    // The mixture with its means moved to a voice's own (as far as its frames show them).
    struct Voice {
        std::array<std::array<double, kVoiceDims>, kMixtureComponents> mean{};
    };
    Voice adapt(const SoundStats& stats) const;
    double logLikelihood(const VoiceVector& frame, const Voice& voice) const;

private:
    // Each component's share of a frame, by the spectrum.
    std::array<double, kMixtureComponents> posteriors(const VoiceVector& frame) const;
    // Per-component log density terms of a frame against the given means.
    void componentLogs(const VoiceVector& frame, const std::array<std::array<double, kVoiceDims>, kMixtureComponents>& means,
                       std::array<double, kMixtureComponents>& logs, std::size_t dims) const;

    std::array<double, kMixtureComponents> logWeight_{};
    std::array<std::array<double, kVoiceDims>, kMixtureComponents> mean_{};
    std::array<std::array<double, kVoiceDims>, kMixtureComponents> inverseVariance_{};
    std::array<double, kMixtureComponents> logNorm_{};
    std::array<double, kMixtureComponents> assignNorm_{}; // over the features that share out frames
};

} // namespace orvane::tessaly
