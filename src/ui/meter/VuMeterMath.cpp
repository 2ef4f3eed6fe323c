/*
 * Maps playhead times and RMS levels to needle levels, needle levels and tick indices to angles,
 * and angles to points on the scale.
 */
#include "VuMeterMath.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace orvane {

double vuNeedleLevel(double playheadSeconds, bool enableDeepFilterNet)
{
    // Before clamping, the swing stays within 0.54 ± 0.34.
    const double swing = 0.54 + 0.24 * std::sin(2.9 * playheadSeconds) +
                         0.1 * std::cos(6.7 * playheadSeconds);
    if (enableDeepFilterNet)
        return std::min(std::max(swing, 0.28), 0.84);
    return std::min(std::max(swing + 0.12, 0.45), 0.95);
}

double vuLevelForRms(double rms)
{
    // Angles on the scale: -20 VU (a tenth of the reference amplitude) at the scale's start,
    // 0 VU at the red zone's start; a straight line in amplitude through both.
    const double amplitude = std::max(rms, 0.0) / kVuReferenceRms;
    // -20 VU is a tenth of the reference, 0.9 below 1, spread over 50 degrees, which is about 55.6
    // degrees per reference amplitude.
    const double degreesPerReference = (kVuRedZoneStartDegrees - kVuScaleStartDegrees) / 0.9;
    const double degrees = kVuRedZoneStartDegrees + degreesPerReference * (amplitude - 1.0);
    // E.g. amplitude 1 gives -74 degrees and a level of (-74 + 122) / 64 = 0.75, while amplitude
    // 0.1 gives -124 and a level just below 0.
    return (degrees - kVuNeedleRestDegrees) / kVuNeedleTravelDegrees;
}

bool vuIsCleanActive(bool enableDeepFilterNet, AudioAuditMode audioMode)
{
    return enableDeepFilterNet && audioMode == AudioAuditMode::studioClean;
}

double vuNeedleAngleDegrees(double level)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also rests the
    // needle.
    if (!(level >= 0.0))
        return kVuNeedleRestDegrees;
    return kVuNeedleRestDegrees + kVuNeedleTravelDegrees * std::min(level, 1.0);
}

double vuTickAngleDegrees(int index)
{
    // Ticks are 6.8 degrees apart, so tick 10 lands on -56 and only ticks 8 to 10 pass -74 and
    // read red.
    return kVuScaleStartDegrees + 68.0 * index / 10.0;
}

bool vuTickIsRed(int index)
{
    return vuTickAngleDegrees(index) > kVuRedZoneStartDegrees;
}

QPointF VuScaleGeometry::pointAt(double degrees, double distance) const
{
    const double radians = qDegreesToRadians(degrees);
    return centre + QPointF(distance * std::cos(radians), distance * std::sin(radians));
}

VuScaleGeometry vuScaleGeometry(double width, double height)
{
    return {QPointF(width / 2.0, height + kVuCentreBelowCanvas), height - 2.0};
}

} // namespace orvane
