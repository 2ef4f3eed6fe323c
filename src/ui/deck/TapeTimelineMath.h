#pragma once

#include "CameraSwitchSegment.h"
#include "StudioProject.h"
#include "StudioTheme.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The numbers of the tape timeline deck: its length, the two speaker tracks, the generated
// waveform and cut marks, and the mapping between a pointer position and a time.
namespace orvane {

inline constexpr double kTrackLabelWidth = 190.0;
inline constexpr double kTracksRightInset = 20.0;
inline constexpr double kMinWaveformWidth = 120.0;
inline constexpr double kChipSeekOffsetSeconds = 0.15;
// Spans starting this close to the episode start get no cut mark.
inline constexpr double kCutMarkMinStartSeconds = 0.2;

// The largest segment end, or the episode duration when there are no segments; at least 1 s.
double timelineTotalSeconds(const StudioProject& project);

// Width the playhead and seeking map onto: the tracks area less the label column and the right
// inset, never below 120 even when the drawn waveform is narrower.
double waveformSeekWidth(double areaWidth);

// The time a press or drag at x (tracks-area coordinates) seeks to, within 0...total.
double seekSecondsForX(double x, double areaWidth, double totalSeconds);

// Where the playhead line sits in the tracks area; held at either end of the waveform.
double playheadX(double playheadSeconds, double areaWidth, double totalSeconds);

// One of the two speaker tracks.
struct WaveformTrackRow {
    std::string label;
    std::int64_t avatarCam = 1;
    StudioTheme::StudioColor tapeColor;
    StudioTheme::StudioColor waveColor;
    int seed = 0;
    // The cameras whose segments make this track loud.
    std::array<std::int64_t, 2> cameras{};
};

// Top "Host 1 · Cam 1" (cameras 1 and 4), bottom "Host 2 · Cam 2" (cameras 2 and 3).
const std::array<WaveformTrackRow, 2>& waveformTrackRows();

// The segments that belong to a track, in list order.
std::vector<CameraSwitchSegment> trackActiveSpans(const std::vector<CameraSwitchSegment>& segments,
                                                  const WaveformTrackRow& row);

// Whether some span holds the time, both ends included: the track's bar there is live.
bool isLiveAt(double seconds, const std::vector<CameraSwitchSegment>& spans);

struct WaveformBar {
    double x = 0.0;
    double y = 0.0;
    double width = 2.0;
    double height = 0.0;
    bool live = false;
};

// The bars of a waveform canvas w by h: one every 4 points, loud over the track's spans.
std::vector<WaveformBar> waveformBars(double canvasWidth, double canvasHeight, int seed,
                                      double totalSeconds,
                                      const std::vector<CameraSwitchSegment>& activeSpans);

// x of each cut mark in the waveform canvas: one per span starting after 0.2 s.
std::vector<double> cutMarkXs(double canvasWidth, double totalSeconds,
                              const std::vector<CameraSwitchSegment>& activeSpans);

} // namespace orvane
