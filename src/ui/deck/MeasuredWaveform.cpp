/*
 * Turns a track's measured sound levels into the bars of its waveform. loudestRms finds one common
 * top level over all tracks. measuredWaveformBars cuts the timeline into one bar per 4 points of
 * canvas width and takes each bar's peak level. It places that peak on a decibel scale below the
 * top, and keeps bars inside the speaker's spans above a higher floor than the rest.
 */
#include "MeasuredWaveform.h"

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

// Least share of the usable height a live bar keeps; kQuietFloor is the same for bars outside the
// spans.
constexpr double kLiveFloor = 0.14;
constexpr double kQuietFloor = 0.05;

} // namespace

double loudestRms(const std::vector<SoundLevels>& tracks)
{
    // Starting at 0 means no tracks, or tracks with no windows, give 0, and measuredWaveformBars
    // then draws every bar at its floor.
    double loudest = 0.0;
    for (const SoundLevels& track : tracks)
        for (const float rms : track.rms)
            loudest = std::max(loudest, static_cast<double>(rms));
    return loudest;
}

std::vector<WaveformBar> measuredWaveformBars(double canvasWidth, double canvasHeight, double totalSeconds,
                                              const std::vector<CameraSwitchSegment>& activeSpans,
                                              const SoundLevels& levels, double loudest, bool maskOutsideSpans)
{
    // One bar per 4 points: a 400-point canvas gives 100 bars, each covering a hundredth of
    // totalSeconds.
    const int count = canvasWidth > 0.0 ? static_cast<int>(canvasWidth * 0.25) : 0;
    std::vector<WaveformBar> bars;
    bars.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double start = totalSeconds * i / count;
        const double end = totalSeconds * (i + 1) / count;
        const bool live = isLiveAt(start, activeSpans);
        double amplitude = 0.0;
        // Masked tracks skip measuring outside the spans, so those bars stay at amplitude 0 and
        // rest on the quiet floor.
        if (loudest > 0.0 && (live || !maskOutsideSpans)) {
            const double peak = levels.peakBetween(start, end);
            // A zero peak is left at 0, since log10(0) is not finite; otherwise a peak equal to
            // `loudest` gives 1, a tenth of it gives 1 - 20/40 = 0.5, and 40 dB or more below
            // gives 0.
            if (peak > 0.0)
                amplitude = std::clamp(1.0 + 20.0 * std::log10(peak / loudest) / kWaveformRangeDb, 0.0, 1.0);
        }
        const double floor = live ? kLiveFloor : kQuietFloor;
        // The usable height leaves 5 points above and below: a 50-point row gives a live bar at
        // least 40 * 0.14 = 5.6 tall, and no bar is ever under 3.
        const double height = std::max((canvasHeight - 10.0) * std::max(amplitude, floor), 3.0);
        bars.push_back({4.0 * i + 1.5, (canvasHeight - height) / 2.0, 2.0, height, live});
    }
    return bars;
}

} // namespace orvane
