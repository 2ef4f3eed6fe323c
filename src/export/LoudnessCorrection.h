#pragma once

#include <optional>
#include <string>

// Platform loudness for a clip's sound: -14 LUFS integrated with the true peak at or below -1 dBTP.
// The sound is measured first (EBU R128), then given one linear gain, with a limiter only where that
// gain would push the peaks past the ceiling. Near-silence is left alone.
namespace orvane {

inline constexpr double kClipLoudnessTargetLufs = -14.0;
inline constexpr double kClipTruePeakCeilingDbtp = -1.0;
// At or below this the sound is silence or near it (the meter's floor): raising it would only raise noise.
inline constexpr double kSilenceBelowLufs = -70.0;

struct LoudnessMeasurement {
    double integratedLufs = -70.0;
    double truePeakDbtp = -70.0;
};

struct LoudnessCorrection {
    double gainDb = 0.0;
    bool limit = false;
    // The level the limiter holds sample peaks to, in dB below full scale.
    double limitDbfs = -2.0;

    bool changesSound() const { return gainDb != 0.0 || limit; }
};

// The gain that brings the measured loudness to the target, and whether the peaks then need a limiter.
LoudnessCorrection planLoudnessCorrection(const LoudnessMeasurement& measured);

// One correction tried and what the encoded sound reached with it.
struct LoudnessTry {
    LoudnessCorrection correction;
    LoudnessMeasurement reached;
};

// After measuring the encoded sound of the `last` try (and the one `before` it, if any): the
// correction to try next, or none when it meets the target. A limiter or the encoder takes some
// loudness off, which more gain makes up; peaks that still pass the ceiling between samples or after
// encoding bring the limiter's level down.
std::optional<LoudnessCorrection> refineLoudnessCorrection(const LoudnessTry& last,
                                                           const std::optional<LoudnessTry>& before = std::nullopt);

// Of two results, the one nearer what a platform wants: within the true-peak ceiling first, then the
// nearer the target loudness.
bool closerToPlatformLoudness(const LoudnessMeasurement& a, const LoudnessMeasurement& b);

// libavfilter chain text applying the correction to sound at `sampleRate` ("volume=...,alimiter=..."),
// empty when there is nothing to change.
std::string loudnessFilterText(const LoudnessCorrection& correction, int sampleRate);

} // namespace orvane
