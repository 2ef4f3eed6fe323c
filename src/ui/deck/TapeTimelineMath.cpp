/*
 * Holds the deck's geometry and timing as free functions with no widget state.
 * timelineTotalSeconds gives the length every mapping divides by. seekSecondsForX and playheadX
 * convert between pointer x and time over the same seek width, so a press lands where the playhead
 * will be drawn. The track rows, span filter, generated bars and cut marks supply what the tracks
 * view paints.
 */
#include "TapeTimelineMath.h"

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

// Not-a-number counts as 0, so a broken time never moves the playhead off the tape.
double clampUnit(double value)
{
    // The NaN test has to come first: std::clamp compares, and every comparison with NaN is false,
    // so it would return NaN unchanged.
    if (std::isnan(value))
        return 0.0;
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

bool isLiveAt(double seconds, const std::vector<CameraSwitchSegment>& spans)
{
    return std::any_of(spans.begin(), spans.end(), [seconds](const CameraSwitchSegment& span) {
        // Both ends count, so a time exactly on the boundary between two adjacent segments is live
        // in each of them.
        return span.start <= seconds && seconds <= span.end;
    });
}

double timelineTotalSeconds(const StudioProject& project)
{
    // The duration is used only when there are no segments; otherwise the latest segment end sets
    // the length, even if it is shorter than the duration.
    double total = project.durationSeconds;
    if (!project.cameraSegments.empty()) {
        total = project.cameraSegments.front().end;
        for (const CameraSwitchSegment& segment : project.cameraSegments)
            total = std::max(total, segment.end);
    }
    // Also keeps a not-a-number length from reaching a division.
    return total >= 1.0 ? total : 1.0;
}

double waveformSeekWidth(double areaWidth)
{
    // A 1000-wide area gives 1000 - 190 - 20 = 790; a 250-wide area would give 40 and is raised to
    // 120.
    return std::max(areaWidth - kTrackLabelWidth - kTracksRightInset, kMinWaveformWidth);
}

double seekSecondsForX(double x, double areaWidth, double totalSeconds)
{
    // With width 1000 and total 60, x = 585 gives (585 - 190) / 790 = 0.5, so 30 s; presses in the
    // label column give 0 and presses past the end give the total.
    return totalSeconds * clampUnit((x - kTrackLabelWidth) / waveformSeekWidth(areaWidth));
}

double playheadX(double playheadSeconds, double areaWidth, double totalSeconds)
{
    // The inverse of seekSecondsForX; the tracks view passes timelineTotalSeconds, which is at
    // least 1, so the division stays finite.
    return kTrackLabelWidth + waveformSeekWidth(areaWidth) * clampUnit(playheadSeconds / totalSeconds);
}

const std::array<WaveformTrackRow, 2>& waveformTrackRows()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::array<WaveformTrackRow, 2> rows{{
        {"Host 1 \u00B7 Cam 1", 1, StudioTheme::sageTape, StudioTheme::sageWave, 17, {1, 4}},
        {"Host 2 \u00B7 Cam 2", 2, StudioTheme::ochreTape, StudioTheme::ochreWave, 43, {2, 3}},
    }};
    return rows;
}

std::vector<CameraSwitchSegment> trackActiveSpans(const std::vector<CameraSwitchSegment>& segments,
                                                  const WaveformTrackRow& row)
{
    std::vector<CameraSwitchSegment> spans;
    for (const CameraSwitchSegment& segment : segments) {
        // A segment counts for a row when its camera matches either of the row's two cameras;
        // segments of any other camera belong to neither track.
        if (segment.camera == row.cameras[0] || segment.camera == row.cameras[1])
            spans.push_back(segment);
    }
    return spans;
}

std::vector<WaveformBar> waveformBars(double canvasWidth, double canvasHeight, int seed,
                                      double totalSeconds,
                                      const std::vector<CameraSwitchSegment>& activeSpans)
{
    const int count = canvasWidth > 0.0 ? static_cast<int>(canvasWidth * 0.25) : 0;
    std::vector<WaveformBar> bars;
    bars.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Liveness is sampled at each bar's start time, the same way measuredWaveformBars does it.
        const double seconds = totalSeconds * i / count;
        const bool live = isLiveAt(seconds, activeSpans);
        // A fixed function of bar index and seed: the same seed and width always give the same
        // shape, and the absolute value keeps it within 0...1.
        const double raw = std::abs(0.65 * std::sin(0.37 * (13.0 * i + seed)) +
                                    0.35 * std::cos(0.83 * (7.0 * i + 3.0 * seed)));
        // Live bars are scaled to at most 0.84 and quiet ones to at most 0.16 before the floors
        // apply.
        const double amplitude = live ? 0.84 * raw : 0.16 * raw;
        const double floor = live ? 0.14 : 0.05;
        const double height = std::max((canvasHeight - 10.0) * std::max(amplitude, floor), 3.0);
        bars.push_back({4.0 * i + 1.5, (canvasHeight - height) / 2.0, 2.0, height, live});
    }
    return bars;
}

std::vector<double> cutMarkXs(double canvasWidth, double totalSeconds,
                              const std::vector<CameraSwitchSegment>& activeSpans)
{
    std::vector<double> xs;
    for (const CameraSwitchSegment& span : activeSpans) {
        // Strictly after 0.2 s, so a span opening the episode gets no mark.
        if (span.start > kCutMarkMinStartSeconds)
            xs.push_back(canvasWidth * span.start / totalSeconds);
    }
    return xs;
}

} // namespace orvane
