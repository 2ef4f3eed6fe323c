#pragma once

#include <optional>
#include <string>

// Loudness for any sound: measured first (EBU R128), then given one linear gain to the target, with a
// limiter only where that gain would push the peaks past the ceiling; then measured again as the
// listener gets it and stepped until it lands, the nearest try kept. Near-silence is left alone.
// The clips take -14 LUFS, the analysis's clean track -16 LUFS, both with true peaks at most -1 dBTP.
namespace orvane {

struct LoudnessTarget {
    double integratedLufs = 0.0;
    double truePeakCeilingDbtp = 0.0;
};

// At or below this the sound is silence or near it (the meter's floor): raising it would only raise noise.
inline constexpr double kSilenceBelowLufs = -70.0;
// Tries made at most to bring a sound to its target; most land in one or two.
inline constexpr int kMostLoudnessTries = 5;

struct LoudnessMeasurement {
    double integratedLufs = kSilenceBelowLufs;
    double truePeakDbtp = kSilenceBelowLufs;
};

// Silence, near-silence or a reading that is no number: left as it is.
bool isNearSilence(const LoudnessMeasurement& measured);

struct LoudnessCorrection {
    double gainDb = 0.0;
    bool limit = false;
    // The level the limiter holds sample peaks to, in dB below full scale.
    double limitDbfs = -2.0;

    bool changesSound() const { return gainDb != 0.0 || limit; }
};

// The gain that brings the measured loudness to the target, and whether the peaks then need a limiter.
LoudnessCorrection planLoudnessCorrection(const LoudnessTarget& target, const LoudnessMeasurement& measured);

// One correction tried and what the sound reached with it.
struct LoudnessTry {
    LoudnessCorrection correction;
    LoudnessMeasurement reached;
};

// After measuring the `last` try (and the one `before` it, if any): the correction to try next, or
// none when it meets the target. A limiter or an encoder takes some loudness off, which more gain
// makes up; peaks that still pass the ceiling between samples or after encoding bring the limiter's
// level down. How much loudness a decibel brings is read from the two tries when they share a
// limiter; without them it is taken as `limitedLoudnessPerDb` under a limiter and 1 without.
std::optional<LoudnessCorrection> refineLoudnessCorrection(const LoudnessTarget& target, const LoudnessTry& last,
                                                           const std::optional<LoudnessTry>& before = std::nullopt,
                                                           double limitedLoudnessPerDb = 1.0);

// Of two results, the one nearer the target: within the true-peak ceiling first, then the nearer
// the target loudness.
bool closerToTarget(const LoudnessTarget& target, const LoudnessMeasurement& a, const LoudnessMeasurement& b);

// libavfilter chain text applying the correction to sound at `sampleRate` ("volume=...,alimiter=..."),
// empty when there is nothing to change.
std::string loudnessFilterText(const LoudnessCorrection& correction, int sampleRate);

// The tries of one correction: which correction to try now, and which try came nearest the target.
//
//     LoudnessTries tries(target, planLoudnessCorrection(target, measured));
//     while (const auto correction = tries.next()) {
//         ... apply *correction, measure the result ...
//         if (tries.record(reached)) ... keep what this try made ...
//     }
class LoudnessTries {
public:
    // `limitedLoudnessPerDb`: what a decibel of gain is taken to bring under a limiter until two
    // tries tell (see refineLoudnessCorrection).
    LoudnessTries(const LoudnessTarget& target, const LoudnessCorrection& first, double limitedLoudnessPerDb = 1.0)
        : target_(target), next_(first), limitedLoudnessPerDb_(limitedLoudnessPerDb) {}

    // The correction to try now; none once a try met the target or kMostLoudnessTries were made.
    const std::optional<LoudnessCorrection>& next() const { return next_; }
    // What the correction from next() reached. True when this try is the nearest the target so far.
    bool record(const LoudnessMeasurement& reached);
    // The nearest try so far; none before the first is recorded.
    const std::optional<LoudnessTry>& best() const { return best_; }

private:
    LoudnessTarget target_;
    std::optional<LoudnessCorrection> next_;
    std::optional<LoudnessTry> last_;
    std::optional<LoudnessTry> best_;
    double limitedLoudnessPerDb_ = 1.0;
    int made_ = 0;
};

} // namespace orvane
