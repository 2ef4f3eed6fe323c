#include "LoudnessCorrection.h"

#include <cmath>
#include <cstdio>

namespace orvane {
namespace {

// The limiter holds sample peaks; inter-sample peaks and the AAC encoder add a little on top, so it
// holds them this far under the ceiling.
constexpr double kLimiterHeadroomDb = 1.0;

} // namespace

LoudnessCorrection planLoudnessCorrection(const LoudnessMeasurement& measured)
{
    if (!std::isfinite(measured.integratedLufs) || measured.integratedLufs < kSilenceBelowLufs) {
        return {};
    }
    LoudnessCorrection correction;
    correction.gainDb = kClipLoudnessTargetLufs - measured.integratedLufs;
    const double peak = std::isfinite(measured.truePeakDbtp) ? measured.truePeakDbtp : 0.0;
    correction.limit = peak + correction.gainDb > kClipTruePeakCeilingDbtp - kLimiterHeadroomDb;
    return correction;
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
    const double limit = std::pow(10.0, (kClipTruePeakCeilingDbtp - kLimiterHeadroomDb) / 20.0);
    // Auto-levelling off: the limiter only catches peaks, it must not lift the whole clip back up.
    std::snprintf(text, sizeof text,
                  "volume=%.4fdB:precision=float,alimiter=limit=%.6f:attack=5:release=50:level=disabled", correction.gainDb,
                  limit);
    return text;
}

} // namespace orvane
