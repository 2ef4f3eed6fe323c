/*
 * Builds a Hamming window, a mel filterbank and a DCT table once in the constructor; compute only
 * reads them. For each frame it pre-emphasises and windows 400 samples, zero-pads them to 512,
 * runs the FFT, sums the power under each mel filter, takes logs and applies the DCT to get
 * c1..c16. With no per-frame state kept between calls, one extractor serves successive chunks.
 */
#include "Mfcc.h"

#include "AnalysisTypes.h"
#include "Fft.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace orvane::tessaly {

namespace {
// Windows start kFrameSamples apart, so neighbouring windows overlap; the 400 samples are
// zero-padded to kFftSize for the FFT.
constexpr std::size_t kWindowSamples = 400; // 25 ms
constexpr std::size_t kFftSize = 512;
constexpr std::size_t kMelBands = 24;
constexpr double kLowHz = 100.0;
constexpr double kHighHz = 7600.0;
constexpr float kPreEmphasis = 0.97f;

// At 700 Hz this gives 2595 · log10(2), about 781 mel.
double hzToMel(double hz) { return 2595.0 * std::log10(1.0 + hz / 700.0); }
double melToHz(double mel) { return 700.0 * (std::pow(10.0, mel / 2595.0) - 1.0); }
} // namespace

MfccExtractor::MfccExtractor()
{
    // A Hamming window, running from 0.08 at both ends to 1 in the middle.
    window_.resize(kWindowSamples);
    for (std::size_t i = 0; i < kWindowSamples; ++i)
        window_[i] = static_cast<float>(0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / (kWindowSamples - 1)));

    // Triangular filters evenly spaced on the mel scale.
    const double lowMel = hzToMel(kLowHz);
    const double highMel = hzToMel(kHighHz);
    std::vector<double> edgesBin(kMelBands + 2);
    for (std::size_t i = 0; i < edgesBin.size(); ++i)
        edgesBin[i] = melToHz(lowMel + (highMel - lowMel) * static_cast<double>(i) / (kMelBands + 1)) * kFftSize / kAnalysisRate;
    filters_.resize(kMelBands);
    for (std::size_t band = 0; band < kMelBands; ++band) {
        const double left = edgesBin[band];
        const double centre = edgesBin[band + 1];
        const double right = edgesBin[band + 2];
        // Only bins from ceil(left) to floor(right) are taken, capped at the Nyquist bin 256.
        // Weights rise from 0 at the left edge to 1 at the centre and fall back to 0, and zero
        // weights at the edges are dropped.
        for (auto bin = static_cast<std::size_t>(std::ceil(left)); bin <= static_cast<std::size_t>(right) && bin <= kFftSize / 2; ++bin) {
            const double b = static_cast<double>(bin);
            const double weight = b <= centre ? (b - left) / (centre - left) : (right - b) / (right - centre);
            if (weight > 0) filters_[band].emplace_back(bin, static_cast<float>(weight));
        }
    }
    dct_.resize(kMelBands);
    for (std::size_t band = 0; band < kMelBands; ++band)
        for (std::size_t c = 0; c < kCepstra; ++c)
            dct_[band][c] = static_cast<float>(std::cos(std::numbers::pi * static_cast<double>(c + 1) * (static_cast<double>(band) + 0.5) / kMelBands));
}

std::vector<CepstralVector> MfccExtractor::compute(const std::vector<float>& audio, std::size_t firstFrame, std::size_t endFrame)
{
    std::vector<CepstralVector> result;
    result.reserve(endFrame > firstFrame ? endFrame - firstFrame : 0);
    std::vector<std::complex<float>> spectrum(kFftSize);
    std::array<float, kMelBands> logMel{};
    for (std::size_t frame = firstFrame; frame < endFrame; ++frame) {
        const std::size_t start = frame * kFrameSamples;
        std::fill(spectrum.begin(), spectrum.end(), std::complex<float>{});
        // The sample before the window seeds the pre-emphasis, so a frame gets the same values
        // whether or not it opens a chunk; windows past the end of the audio stay zero.
        float previous = start > 0 && start - 1 < audio.size() ? audio[start - 1] : 0.0f;
        for (std::size_t i = 0; i < kWindowSamples && start + i < audio.size(); ++i) {
            const float sample = audio[start + i];
            spectrum[i] = (sample - kPreEmphasis * previous) * window_[i];
            previous = sample;
        }
        fft(spectrum);
        for (std::size_t band = 0; band < kMelBands; ++band) {
            // The small floor keeps the log finite for a silent frame or one past the end.
            double energy = 1e-10;
            for (const auto& [bin, weight] : filters_[band]) energy += weight * std::norm(spectrum[bin]);
            logMel[band] = static_cast<float>(std::log(energy));
        }
        CepstralVector cepstra{};
        for (std::size_t band = 0; band < kMelBands; ++band)
            for (std::size_t c = 0; c < kCepstra; ++c) cepstra[c] += logMel[band] * dct_[band][c];
        result.push_back(cepstra);
    }
    return result;
}

} // namespace orvane::tessaly
