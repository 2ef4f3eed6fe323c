#include "LoudnessCorrection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvane {
namespace {

// The limiter holds sample peaks; inter-sample peaks and the AAC encoder add a little on top, so it
// starts this far under the ceiling.
constexpr double kLimiterHeadroomDb = 1.0;
// Kept under the ceiling, measured on the decoded sound: players and meters oversample a little
// differently.
constexpr double kMeasuredPeakMarginDb = 0.1;
// Close enough to the target loudness to stop refining.
constexpr double kLoudnessToleranceLu = 0.2;
// The most one refinement changes the gain.
constexpr double kLargestGainStepDb = 6.0;

} // namespace

LoudnessCorrection planLoudnessCorrection(const LoudnessMeasurement& measured)
{
    if (!std::isfinite(measured.integratedLufs) || measured.integratedLufs <= kSilenceBelowLufs) {
        return {};
    }
    LoudnessCorrection correction;
    correction.gainDb = kClipLoudnessTargetLufs - measured.integratedLufs;
    const double peak = std::isfinite(measured.truePeakDbtp) ? measured.truePeakDbtp : 0.0;
    correction.limitDbfs = kClipTruePeakCeilingDbtp - kLimiterHeadroomDb;
    correction.limit = peak + correction.gainDb > correction.limitDbfs;
    return correction;
}

std::optional<LoudnessCorrection> refineLoudnessCorrection(const LoudnessCorrection& tried,
                                                           const LoudnessMeasurement& result)
{
    if (!std::isfinite(result.integratedLufs) || result.integratedLufs <= kSilenceBelowLufs) {
        return std::nullopt;
    }
    LoudnessCorrection next = tried;
    bool changed = false;
    const double peakExcess = result.truePeakDbtp - (kClipTruePeakCeilingDbtp - kMeasuredPeakMarginDb);
    if (std::isfinite(peakExcess) && peakExcess > 0.0) {
        next.limit = true;
        next.limitDbfs = tried.limitDbfs - peakExcess;
        changed = true;
    }
    const double shortfall = kClipLoudnessTargetLufs - result.integratedLufs;
    if (std::abs(shortfall) > kLoudnessToleranceLu) {
        next.gainDb += std::clamp(shortfall, -kLargestGainStepDb, kLargestGainStepDb);
        changed = true;
    }
    if (!changed) {
        return std::nullopt;
    }
    return next;
}

bool closerToPlatformLoudness(const LoudnessMeasurement& a, const LoudnessMeasurement& b)
{
    const bool aWithin = a.truePeakDbtp <= kClipTruePeakCeilingDbtp;
    const bool bWithin = b.truePeakDbtp <= kClipTruePeakCeilingDbtp;
    if (aWithin != bWithin) {
        return aWithin;
    }
    return std::abs(a.integratedLufs - kClipLoudnessTargetLufs) < std::abs(b.integratedLufs - kClipLoudnessTargetLufs);
}

std::string loudnessFilterText(const LoudnessCorrection& correction)
{
    if (!correction.changesSound()) {
        return {};
    }
    char text[256] = {};
    if (!correction.limit) {
        std::snprintf(text, sizeof text, "volume=%.4fdB:precision=float", correction.gainDb);
        return text;
    }
    // The limiter takes levels from 1/16 of full scale up.
    const double limit = std::clamp(std::pow(10.0, correction.limitDbfs / 20.0), 0.0625, 1.0);
    // Auto-levelling off: the limiter only catches peaks, it must not lift the whole clip back up.
    std::snprintf(text, sizeof text,
                  "volume=%.4fdB:precision=float,alimiter=limit=%.6f:attack=5:release=50:level=disabled", correction.gainDb,
                  limit);
    return text;
}

} // namespace orvane
