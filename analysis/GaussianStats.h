#pragma once

#include "VoiceFeatures.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvane::tessaly {

// Running sums of voice feature frames: enough for a diagonal Gaussian and for the likelihood
// ratio that tells whether two stretches come from one voice.
struct GaussianStats {
    double count = 0.0;
    std::array<double, kVoiceDims> sum{};
    std::array<double, kVoiceDims> sumSquares{};

    void add(const VoiceVector& frame)
    {
        count += 1.0;
        for (std::size_t d = 0; d < kVoiceDims; ++d) {
            sum[d] += frame[d];
            sumSquares[d] += static_cast<double>(frame[d]) * frame[d];
        }
    }
    void merge(const GaussianStats& other)
    {
        count += other.count;
        for (std::size_t d = 0; d < kVoiceDims; ++d) {
            sum[d] += other.sum[d];
            sumSquares[d] += other.sumSquares[d];
        }
    }
    double mean(std::size_t d) const { return sum[d] / count; }
    double variance(std::size_t d) const
    {
        const double m = mean(d);
        return std::max(sumSquares[d] / count - m * m, 1e-3);
    }
    double logDeterminant() const
    {
        double total = 0.0;
        for (std::size_t d = 0; d < kVoiceDims; ++d) total += std::log(variance(d));
        return total;
    }
};

// How much better two Gaussians explain a and b than one, per frame of the shorter stretch
// (nats): near zero for two stretches of one voice, large for two voices, however long either is.
// (Per frame of both, a long group would absorb any short piece: the gain scales with the piece.)
inline double voiceDistance(const GaussianStats& a, const GaussianStats& b)
{
    GaussianStats joint = a;
    joint.merge(b);
    return 0.5 * (joint.count * joint.logDeterminant() - a.count * a.logDeterminant() - b.count * b.logDeterminant()) /
        std::max(1.0, std::min(a.count, b.count));
}

// A diagonal Gaussian ready to score frames.
struct DiagonalGaussian {
    std::array<double, kVoiceDims> mean{};
    std::array<double, kVoiceDims> inverseVariance{};
    double constant = 0.0;

    explicit DiagonalGaussian(const GaussianStats& stats)
    {
        for (std::size_t d = 0; d < kVoiceDims; ++d) {
            mean[d] = stats.mean(d);
            inverseVariance[d] = 1.0 / stats.variance(d);
        }
        constant = -0.5 * stats.logDeterminant();
    }
    double logLikelihood(const VoiceVector& frame) const
    {
        double distance = 0.0;
        for (std::size_t d = 0; d < kVoiceDims; ++d) {
            const double delta = frame[d] - mean[d];
            distance += delta * delta * inverseVariance[d];
        }
        return constant - 0.5 * distance;
    }
};

} // namespace orvane::tessaly
