#pragma once

#include <cstdint>
#include <string>

// The workspace's palette and its two time labels. Every view takes its colours and time texts
// from here. No toolkit types: the UI converts a StudioColor where it draws.
namespace orvane::StudioTheme {

// An opaque sRGB colour: the defining components in 0...1, and the same colour in 8 bits per
// component (each component times 255, to the nearest integer) for toolkits that take bytes.
struct StudioColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    std::uint8_t red8 = 0;
    std::uint8_t green8 = 0;
    std::uint8_t blue8 = 0;
};

constexpr std::uint8_t toByte(double component)
{
    return static_cast<std::uint8_t>(component * 255.0 + 0.5);
}

constexpr StudioColor makeColor(double red, double green, double blue)
{
    return {red, green, blue, toByte(red), toByte(green), toByte(blue)};
}

inline constexpr StudioColor canvas = makeColor(0.965, 0.957, 0.937);
inline constexpr StudioColor deck = makeColor(0.941, 0.929, 0.902);
inline constexpr StudioColor panel = makeColor(0.984, 0.98, 0.969);
inline constexpr StudioColor elevated = makeColor(1.0, 1.0, 1.0);
inline constexpr StudioColor monitorMatte = makeColor(0.086, 0.082, 0.078);
inline constexpr StudioColor hairline = makeColor(0.855, 0.835, 0.796);
inline constexpr StudioColor hairlineStrong = makeColor(0.784, 0.757, 0.71);
inline constexpr StudioColor textPrimary = makeColor(0.094, 0.09, 0.082);
inline constexpr StudioColor textSecondary = makeColor(0.408, 0.388, 0.357);
inline constexpr StudioColor textTertiary = makeColor(0.588, 0.565, 0.525);
inline constexpr StudioColor vermilion = makeColor(0.824, 0.22, 0.157);
inline constexpr StudioColor sageTape = makeColor(0.753, 0.827, 0.784);
inline constexpr StudioColor sageWave = makeColor(0.302, 0.431, 0.373);
inline constexpr StudioColor ochreTape = makeColor(0.894, 0.808, 0.659);
inline constexpr StudioColor ochreWave = makeColor(0.557, 0.412, 0.204);
inline constexpr StudioColor vuPaper = makeColor(0.945, 0.914, 0.827);
inline constexpr StudioColor vuShadow = makeColor(0.765, 0.722, 0.62);

// Playhead readout "MM:SS:FF": total minutes (past 99 they grow to three digits and more), seconds
// and frames at a fixed 30 per second, each truncated. Negative and NaN times show 00:00:00.
std::string formatPreciseTimecode(double seconds);

// Clip range clock: "MM:SS" below an hour, "HH:MM:SS" from an hour on, truncated to the second.
// Negative and NaN times show 00:00.
std::string formatShortClock(double seconds);

} // namespace orvane::StudioTheme
