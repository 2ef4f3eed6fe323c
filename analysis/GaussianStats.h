#pragma once

#include "Mfcc.h"

#include <array>
#include <cmath>

namespace orvane::tessaly {

// Running sums of cepstral frames: enough for a diagonal Gaussian and for the Bayesian
// information criterion that decides whether two stretches come from one voice.
struct GaussianStats {
    double count = 0.0;
    std::array<double, kCepstra> sum{};
    std::array<double, kCepstra> sumSquares{};

    void add(const CepstralVector& frame)
    {
        count += 1.0;
        for (std::size_t d = 0; d < kCepstra; ++d) {
            sum[d] += frame[d];
            sumSquares[d] += static_cast<double>(frame[d]) * frame[d];
        }
    }
    void merge(const GaussianStats& other)
    {
        count += other.count;
        for (std::size_t d = 0; d < kCepstra; ++d) {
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
        for (std::size_t d = 0; d < kCepstra; ++d) total += std::log(variance(d));
        return total;
    }
};

// Negative when modelling a and b as one voice is the better explanation.
inline double bicDistance(const GaussianStats& a, const GaussianStats& b, double penaltyWeight)
{
    GaussianStats joint = a;
    joint.merge(b);
    const double fit = 0.5 * (joint.count * joint.logDeterminant() - a.count * a.logDeterminant() - b.count * b.logDeterminant());
    const double parameters = 2.0 * kCepstra;
    return fit - penaltyWeight * 0.5 * parameters * std::log(joint.count);
}

// A diagonal Gaussian ready to score frames.
struct DiagonalGaussian {
    std::array<double, kCepstra> mean{};
    std::array<double, kCepstra> inverseVariance{};
    double constant = 0.0;

    explicit DiagonalGaussian(const GaussianStats& stats)
    {
        for (std::size_t d = 0; d < kCepstra; ++d) {
            mean[d] = stats.mean(d);
            inverseVariance[d] = 1.0 / stats.variance(d);
        }
        constant = -0.5 * stats.logDeterminant();
    }
    double logLikelihood(const CepstralVector& frame) const
    {
        double distance = 0.0;
        for (std::size_t d = 0; d < kCepstra; ++d) {
            const double delta = frame[d] - mean[d];
            distance += delta * delta * inverseVariance[d];
        }
        return constant - 0.5 * distance;
    }
};

} // namespace orvane::tessaly
