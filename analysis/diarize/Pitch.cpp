/*
 * Estimates a pitch for every speech frame by normalized autocorrelation. For every second speech
 * frame, pairs of samples are averaged to halve the rate, and the lag between 60 and 400 Hz that
 * correlates best is found. If the correlation is strong enough, it is written as semitones to
 * that frame and the next.
 */
#include "Pitch.h"

#include "AnalysisTypes.h"

#include <cmath>

namespace orvane::tessaly {

namespace {
constexpr int kRate = kAnalysisRate / 2;
constexpr std::size_t kWindow = 256;        // 32 ms at 8 kHz
constexpr std::size_t kMinLag = kRate / 400; // 400 Hz
constexpr std::size_t kMaxLag = kRate / 60;  // 60 Hz
constexpr double kVoicedCorrelation = 0.45;
constexpr double kReferenceHz = 55.0;
} // namespace

std::vector<float> trackPitch(const std::vector<float>& mix, const std::vector<bool>& speech)
{
    std::vector<float> pitch(speech.size(), 0.0f);
    std::vector<float> window(kWindow + kMaxLag);
    for (std::size_t frame = 0; frame < speech.size(); frame += 2) {
        if (!speech[frame]) continue;
        const std::size_t start = frame * kFrameSamples;
        // Later frames start later in the mix, so once one window no longer fits, none after it
        // will; break rather than continue.
        if (start + 2 * (kWindow + kMaxLag) > mix.size()) break;
        for (std::size_t i = 0; i < window.size(); ++i) window[i] = 0.5f * (mix[start + 2 * i] + mix[start + 2 * i + 1]);

        double energy = 0.0;
        for (std::size_t i = 0; i < kWindow; ++i) energy += static_cast<double>(window[i]) * window[i];
        if (energy <= 1e-8) continue;
        double bestCorrelation = 0.0;
        std::size_t bestLag = 0;
        for (std::size_t lag = kMinLag; lag <= kMaxLag; ++lag) {
            double cross = 0.0;
            double lagged = 0.0;
            for (std::size_t i = 0; i < kWindow; ++i) {
                cross += static_cast<double>(window[i]) * window[i + lag];
                lagged += static_cast<double>(window[i + lag]) * window[i + lag];
            }
            // Normalizing by both windows' energies keeps the correlation within -1..1, whatever
            // the loudness.
            const double correlation = cross / std::sqrt(energy * lagged + 1e-12);
            if (correlation > bestCorrelation) {
                bestCorrelation = correlation;
                bestLag = lag;
            }
        }
        // bestLag stays 0 when no lag correlated positively.
        if (bestCorrelation < kVoicedCorrelation || bestLag == 0) continue;
        const double hz = static_cast<double>(kRate) / static_cast<double>(bestLag);
        // Worked example: lag 40 at 8 kHz gives 200 Hz, and 12 * log2(200 / 55) is about 22.4
        // semitones.
        const auto semitones = static_cast<float>(12.0 * std::log2(hz / kReferenceHz));
        pitch[frame] = semitones;
        if (frame + 1 < pitch.size()) pitch[frame + 1] = semitones;
    }
    return pitch;
}

} // namespace orvane::tessaly
