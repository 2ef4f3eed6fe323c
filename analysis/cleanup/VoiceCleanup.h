#pragma once

#include "AnalysisTypes.h"
#include "Progress.h"
#include "Result.h"

#include <optional>
#include <stop_token>
#include <string>

namespace orvane::tessaly {

// Mixes every audio stream of the video to mono, removes rumble and steady noise (high-pass and
// FFmpeg's spectral denoiser, at most 25 dB off the noise) and writes the result as a 48 kHz
// 16-bit WAV at `wavPath`, at podcast loudness: one pass measures it (EBU R128), the next denoises
// it once into a scratch file beside the track, and the writes from there give it the gain to -16
// LUFS and a limiter only where true peaks would pass -1 dBTP, corrected and written again while
// the written track misses (the loudness core's tries, the nearest kept).
// A source at or below -70 LUFS is written as it is. Every figure is measured on the written samples.
// A stop requested through `stop` ends the work within one packet of sound, with an error.
//
// With a `placement` the file is another of the episode's files (a sound recorder): its sound is
// put on the episode's clock (drift and offset) and cut or padded to the episode's length, so the
// track lines up with the pictures as the first file's own sound would.
struct EpisodePlacement {
    SourceClock clock;
    double episodeSeconds = 0.0;
};
Result<CleanupResult> cleanVoice(const std::string& videoPath, const std::string& wavPath, Progress& progress,
                                 std::stop_token stop = {}, const std::optional<EpisodePlacement>& placement = {});

} // namespace orvane::tessaly
