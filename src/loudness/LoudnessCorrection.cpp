#include "LoudnessCorrection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvane {
namespace {

// The limiter holds true peaks; an encoder or the rounding to whole samples adds a little on top, so
// it starts this far under the ceiling.
constexpr double kLimiterHeadroomDb = 0.7;
// Kept under the ceiling, as measured on the sound the listener gets: players and meters oversample
// a little differently.
constexpr double kMeasuredPeakMarginDb = 0.1;
// How many times the sound's rate the limiter runs at.
constexpr int kLimiterOversampling = 4;
// Close enough to the target loudness to stop refining.
constexpr double kLoudnessToleranceLu = 0.2;
// The most one refinement changes the gain.
constexpr double kLargestGainStepDb = 6.0;
// Gain steps smaller than this say too little about how the loudness follows the gain.
constexpr double kSmallestGainStepDb = 0.05;
// However hard the limiter works, a decibel of gain is taken to bring at least this much loudness.
constexpr double kLeastLoudnessPerDb = 0.2;

} // namespace

bool isNearSilence(const LoudnessMeasurement& measured)
{
    return !std::isfinite(measured.integratedLufs) || measured.integratedLufs <= kSilenceBelowLufs;
}

LoudnessCorrection planLoudnessCorrection(const LoudnessTarget& target, const LoudnessMeasurement& measured)
{
    if (isNearSilence(measured)) {
        return {};
    }
    LoudnessCorrection correction;
    correction.gainDb = target.integratedLufs - measured.integratedLufs;
    const double peak = std::isfinite(measured.truePeakDbtp) ? measured.truePeakDbtp : 0.0;
    correction.limitDbfs = target.truePeakCeilingDbtp - kLimiterHeadroomDb;
    correction.limit = peak + correction.gainDb > correction.limitDbfs;
    return correction;
}

std::optional<LoudnessCorrection> refineLoudnessCorrection(const LoudnessTarget& target, const LoudnessTry& last,
                                                           const std::optional<LoudnessTry>& before,
                                                           double limitedLoudnessPerDb)
{
    const LoudnessMeasurement& result = last.reached;
    if (isNearSilence(result)) {
        return std::nullopt;
    }
    LoudnessCorrection next = last.correction;
    bool changed = false;
    const double peakExcess = result.truePeakDbtp - (target.truePeakCeilingDbtp - kMeasuredPeakMarginDb);
    if (std::isfinite(peakExcess) && peakExcess > 0.0) {
        next.limit = true;
        next.limitDbfs = last.correction.limitDbfs - peakExcess;
        changed = true;
    }
    const double shortfall = target.integratedLufs - result.integratedLufs;
    if (std::abs(shortfall) > kLoudnessToleranceLu) {
        // Under a limiter a decibel of gain brings less than a decibel of loudness; how much less is
        // read from the two last tries with the same limiter.
        double loudnessPerDb = last.correction.limit ? std::clamp(limitedLoudnessPerDb, kLeastLoudnessPerDb, 1.0) : 1.0;
        if (before && before->correction.limit == last.correction.limit &&
            before->correction.limitDbfs == last.correction.limitDbfs &&
            std::abs(last.correction.gainDb - before->correction.gainDb) > kSmallestGainStepDb &&
            std::isfinite(before->reached.integratedLufs)) {
            loudnessPerDb = std::clamp((result.integratedLufs - before->reached.integratedLufs) /
                                           (last.correction.gainDb - before->correction.gainDb),
                                       kLeastLoudnessPerDb, 1.0);
        }
        next.gainDb += std::clamp(shortfall / loudnessPerDb, -kLargestGainStepDb, kLargestGainStepDb);
        changed = true;
    }
    if (!changed) {
        return std::nullopt;
    }
    return next;
}

bool closerToTarget(const LoudnessTarget& target, const LoudnessMeasurement& a, const LoudnessMeasurement& b)
{
    const bool aWithin = a.truePeakDbtp <= target.truePeakCeilingDbtp;
    const bool bWithin = b.truePeakDbtp <= target.truePeakCeilingDbtp;
    if (aWithin != bWithin) {
        return aWithin;
    }
    return std::abs(a.integratedLufs - target.integratedLufs) < std::abs(b.integratedLufs - target.integratedLufs);
}

std::string loudnessFilterText(const LoudnessCorrection& correction, int sampleRate)
{
    if (!correction.changesSound()) {
        return {};
    }
    char text[320] = {};
    if (!correction.limit) {
        std::snprintf(text, sizeof text, "volume=%.4fdB:precision=float", correction.gainDb);
        return text;
    }
    // The limiter takes levels from 1/16 of full scale up.
    const double limit = std::clamp(std::pow(10.0, correction.limitDbfs / 20.0), 0.0625, 1.0);
    // Limiting at four times the rate holds the peaks between samples too (a true-peak limiter), so
    // more gain raises the loudness rather than the overshoot. Auto-levelling off: the limiter only
    // catches peaks, it must not lift the whole sound back up. Its look-ahead is taken back out, so
    // the sound stays in step with the picture.
    const int rate = std::max(sampleRate, 8000);
    std::snprintf(text, sizeof text,
                  "volume=%.4fdB:precision=float,aresample=%d,"
                  "alimiter=limit=%.6f:attack=5:release=50:level=disabled:latency=1,aresample=%d",
                  correction.gainDb, rate * kLimiterOversampling, limit, rate);
    return text;
}

bool LoudnessTries::record(const LoudnessMeasurement& reached)
{
    const LoudnessTry tried{*next_, reached};
    ++made_;
    const bool nearest = !best_ || closerToTarget(target_, reached, best_->reached);
    if (nearest) {
        best_ = tried;
    }
    next_ = made_ < kMostLoudnessTries ? refineLoudnessCorrection(target_, tried, last_, limitedLoudnessPerDb_) : std::nullopt;
    last_ = tried;
    return nearest;
}

} // namespace orvane
