/*
 * Computes the envelope in two passes. The first transforms a Hann-windowed 512-sample stretch
 * around each frame, sums its energy in four bands and keeps each band's total. The second adds,
 * per frame, the rectified rises of each band's floored log energy, and the result is then
 * standardised.
 */
#include "OnsetEnvelope.h"

#include "AnalysisTypes.h"
#include "RealFft.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orvane::tessaly {

namespace {

constexpr std::size_t kWindow = 512; // 32 ms: each frame sees a little of its neighbours
// Bins of 31.25 Hz: 150-500 Hz, 500-1200 Hz, 1.2-3 kHz, 3-7 kHz.
constexpr std::array<std::pair<std::size_t, std::size_t>, 4> kBands{{{5, 16}, {16, 38}, {38, 96}, {96, 224}}};
// A band is floored this far under its own mean energy, so silence between words (or digital
// silence) does not turn into deep valleys and giant rises.
constexpr double kFloorUnderMean = 1e-3;

} // namespace

std::vector<float> onsetEnvelope(std::span<const float> samples)
{
    // Trailing samples that do not fill a whole frame are dropped.
    const std::size_t frames = samples.size() / kFrameSamples;
    std::vector<std::array<double, kBands.size()>> energy(frames);
    RealFft fft(kWindow);
    std::array<double, kWindow> hann{};
    for (std::size_t i = 0; i < kWindow; ++i)
        hann[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kWindow);
    std::array<double, kBands.size()> mean{};
    for (std::size_t f = 0; f < frames; ++f) {
        // Centred on the frame's middle.
        const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(f * kFrameSamples + kFrameSamples / 2) -
                                     static_cast<std::ptrdiff_t>(kWindow / 2);
        double* in = fft.samples();
        for (std::size_t i = 0; i < kWindow; ++i) {
            const std::ptrdiff_t at = start + static_cast<std::ptrdiff_t>(i);
            // Samples before the start or past the end count as zero, so the first and last frames
            // see a window that is partly empty.
            in[i] = at >= 0 && at < static_cast<std::ptrdiff_t>(samples.size()) ? hann[i] * samples[static_cast<std::size_t>(at)] : 0.0;
        }
        fft.forward();
        const std::complex<double>* spectrum = fft.spectrum();
        for (std::size_t b = 0; b < kBands.size(); ++b) {
            double sum = 0.0;
            for (std::size_t k = kBands[b].first; k < kBands[b].second; ++k) sum += std::norm(spectrum[k]);
            energy[f][b] = sum;
            mean[b] += sum;
        }
    }
    std::vector<float> envelope(frames, 0.0f);
    if (frames < 2) return envelope;
    std::array<double, kBands.size()> previous{};
    for (std::size_t b = 0; b < kBands.size(); ++b) {
        // The floor scales with the band's mean, so a constant gain multiplies energy and floor
        // alike, adds a constant to each log and leaves every rise unchanged.
        const double floor = std::max(1e-12, kFloorUnderMean * mean[b] / static_cast<double>(frames));
        for (std::size_t f = 0; f < frames; ++f) {
            const double level = std::log(energy[f][b] + floor);
            // Only rises count; frame 0 has nothing to rise from and stays 0 before scaling.
            if (f > 0) envelope[f] += static_cast<float>(std::max(0.0, level - previous[b]));
            previous[b] = level;
        }
    }
    double sum = 0.0;
    double squares = 0.0;
    for (float v : envelope) {
        sum += v;
        squares += static_cast<double>(v) * v;
    }
    const double average = sum / static_cast<double>(frames);
    const double deviation = std::sqrt(std::max(0.0, squares / static_cast<double>(frames) - average * average));
    // A flat envelope (zero deviation) comes out as all zeros rather than dividing by zero.
    for (float& v : envelope) v = static_cast<float>(deviation > 0 ? (v - average) / deviation : 0.0);
    return envelope;
}

} // namespace orvane::tessaly
