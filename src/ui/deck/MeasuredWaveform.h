#pragma once

#include "CameraSwitchSegment.h"
#include "SoundLevels.h"
#include "TapeTimelineMath.h"

#include <vector>

namespace orvane {

// Decibels below the episode's loudest moment at which a measured bar reaches its floor.
inline constexpr double kWaveformRangeDb = 40.0;

// The loudest window of any of the tracks: the top of every measured waveform of an episode.
double loudestRms(const std::vector<SoundLevels>& tracks);

// A speaker track's bars drawn from measured sound, in the same columns as the generated ones:
// each bar as tall as the loudest window under it, on a 40 dB scale below `loudest`. A track of
// its own (one microphone per speaker) shows its sound everywhere; the mixed track of a single
// microphone (`maskOutsideSpans`) only shows it inside the speaker's spans and rests at the floor
// elsewhere. Bars inside the spans are live, as in the generated waveform.
std::vector<WaveformBar> measuredWaveformBars(double canvasWidth, double canvasHeight, double totalSeconds,
                                              const std::vector<CameraSwitchSegment>& activeSpans,
                                              const SoundLevels& levels, double loudest, bool maskOutsideSpans);

} // namespace orvane
