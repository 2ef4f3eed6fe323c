#pragma once

#include "AudioAuditMode.h"

#include <QPointF>

// The numbers of the analogue VU meter: the needle level from the playhead, the needle angle, and
// the scale geometry for a canvas of a given size. Angles are degrees from the positive x axis
// with y growing downward, so -90 points straight up.
namespace orvane {

inline constexpr double kVuScaleStartDegrees = -124.0;
inline constexpr double kVuRedZoneStartDegrees = -74.0;
inline constexpr double kVuScaleEndDegrees = -56.0;
inline constexpr double kVuNeedleRestDegrees = -122.0;
inline constexpr double kVuNeedleTravelDegrees = 64.0;
inline constexpr double kVuCentreBelowCanvas = 28.0;
inline constexpr int kVuTickCount = 11;

// A smooth swing driven by the playhead: a lower, narrower band with the voice cleanup on, a
// higher one with it off. Stands still while the playhead does.
double vuNeedleLevel(double playheadSeconds, bool enableDeepFilterNet);

// RMS level (1 = full scale) at which the needle reads 0 VU: -18 dBFS, the usual alignment.
inline constexpr double kVuReferenceRms = 0.12589254117941673;

// The needle level of a measured sound: the scale is linear in amplitude, so -20 VU sits at the
// left end, 0 VU at the start of the red zone and +3 VU near its end. Silence rests the needle.
double vuLevelForRms(double rms);

// The needle turns vermilion only while the cleaned voice is what the user hears.
bool vuIsCleanActive(bool enableDeepFilterNet, AudioAuditMode audioMode);

// Levels above 1 draw as 1; negative and not-a-number levels rest at the left end.
double vuNeedleAngleDegrees(double level);

// Angle of tick i (0 to 10) and whether it sits in the red zone.
double vuTickAngleDegrees(int index);
bool vuTickIsRed(int index);

struct VuScaleGeometry {
    QPointF centre;
    double radius = 0.0;

    // The point at that angle and distance from the centre.
    QPointF pointAt(double degrees, double distance) const;
};

// The scale's centre lies 28 points below the canvas and its radius is the height less 2.
VuScaleGeometry vuScaleGeometry(double width, double height);

} // namespace orvane
