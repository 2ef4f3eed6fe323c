/*
 * Puts one file's sound onto the episode's clock through SourceClock::fileTime. Levels take the
 * file frame holding each episode frame's middle. Samples are interpolated linearly between the
 * two file samples around each mapped position. Positions outside the file stay at silence.
 */
#include "AlignedSound.h"

#include "AnalysisTypes.h"
#include "Levels.h"

#include <cmath>

namespace orvane::tessaly {

std::vector<float> levelsOnEpisodeClock(const std::vector<float>& levelsDb, const SourceClock& clock, std::size_t frames)
{
    std::vector<float> aligned(frames, kSilenceDb);
    for (std::size_t f = 0; f < frames; ++f) {
        // For example, episode frame 100 has its middle at 100.5 frames. If fileTime maps that to
        // 0.505 s, the level comes from file frame floor(50.5) = 50.
        const double at = std::floor(clock.fileTime((static_cast<double>(f) + 0.5) * kFrameSeconds) / kFrameSeconds);
        if (at >= 0 && at < static_cast<double>(levelsDb.size())) aligned[f] = levelsDb[static_cast<std::size_t>(at)];
    }
    return aligned;
}

std::vector<float> samplesOnEpisodeClock(std::span<const float> samples, const SourceClock& clock, std::size_t count)
{
    std::vector<float> aligned(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const double position = clock.fileTime(static_cast<double>(i) / kAnalysisRate) * kAnalysisRate;
        const double below = std::floor(position);
        // Both neighbouring samples are needed, so the file's last sample and positions outside
        // the file stay 0.
        if (below < 0 || below + 1 >= static_cast<double>(samples.size())) continue;
        const auto at = static_cast<std::size_t>(below);
        const auto fraction = static_cast<float>(position - below);
        // For example, a position of 123.25 gives samples[123] + 0.25 * (samples[124] -
        // samples[123]).
        aligned[i] = samples[at] + fraction * (samples[at + 1] - samples[at]);
    }
    return aligned;
}

} // namespace orvane::tessaly
