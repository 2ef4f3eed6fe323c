#pragma once

#include <cstdint>
#include <vector>

class QImage;

// The generated studio picture the preview shows while there is no video frame: a deep blue-grey
// gradient, lighter at the top, with a warm soft spot where each of the two speakers sits.
namespace orvane {

inline constexpr int kStudioBackdropWidth = 640;
inline constexpr int kStudioBackdropHeight = 360;
inline constexpr int kStudioBackdropBytesPerRow = kStudioBackdropWidth * 4;

struct BackdropPixel {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
};

// Column x, row y (row 0 at the top), computed in 32-bit floats.
BackdropPixel studioBackdropPixel(int x, int y);

// All rows top to bottom, 4 bytes per pixel in the order blue, green, red, alpha.
std::vector<std::uint8_t> studioBackdropBgraBytes();

// The same pixels as an ARGB32 image (whose memory order on little-endian machines is B, G, R, A).
QImage studioBackdropImage();

} // namespace orvane
