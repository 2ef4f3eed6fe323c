/*
 * Computes the backdrop one pixel at a time from a vertical brightness ramp plus two soft glows.
 * It hands out the same pixels either as raw BGRA bytes or as a QImage, and both are built from
 * studioBackdropPixel.
 */
#include "StudioBackdrop.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

float glowAt(float u, float v, float centerU, float centerV)
{
    const float du = 1.6f * (u - centerU);
    const float dv = 1.1f * (v - centerV);
    return std::exp(-11.0f * (du * du + dv * dv));
}

std::uint8_t toChannel(float value)
{
    // Clamped first, then truncated toward zero.
    return static_cast<std::uint8_t>(std::min(std::max(value, 0.0f), 255.0f));
}

} // namespace

BackdropPixel studioBackdropPixel(int x, int y)
{
    const float u = static_cast<float>(x) / static_cast<float>(kStudioBackdropWidth);
    const float v = static_cast<float>(y) / static_cast<float>(kStudioBackdropHeight);
    const float glowLeft = glowAt(u, v, 0.34f, 0.42f);
    const float glowRight = glowAt(u, v, 0.66f, 0.44f);
    // The two glows are combined by taking the larger one, so they do not add up where they
    // overlap.
    const float g = std::max(0.42f * glowLeft, 0.32f * glowRight);
    const float top = 1.0f - v;
    // Worked example at the left glow's centre (v 0.42, so top 0.58). g is 0.42, giving red 16 +
    // 46.2 + 8.12 = 70.32, which truncates to 70.
    return {
        toChannel(16.0f + 110.0f * g + 14.0f * top),
        toChannel(17.0f + 92.0f * g + 12.0f * top),
        toChannel(21.0f + 76.0f * g + 15.0f * top),
        255,
    };
}

std::vector<std::uint8_t> studioBackdropBgraBytes()
{
    // The buffer has no row padding, because a row is exactly width × 4 bytes.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kStudioBackdropBytesPerRow) *
                                    kStudioBackdropHeight);
    std::size_t at = 0;
    for (int y = 0; y < kStudioBackdropHeight; ++y) {
        for (int x = 0; x < kStudioBackdropWidth; ++x) {
            const BackdropPixel pixel = studioBackdropPixel(x, y);
            bytes[at++] = pixel.blue;
            bytes[at++] = pixel.green;
            bytes[at++] = pixel.red;
            bytes[at++] = pixel.alpha;
        }
    }
    return bytes;
}

QImage studioBackdropImage()
{
    QImage image(kStudioBackdropWidth, kStudioBackdropHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kStudioBackdropHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kStudioBackdropWidth; ++x) {
            const BackdropPixel pixel = studioBackdropPixel(x, y);
            row[x] = qRgba(pixel.red, pixel.green, pixel.blue, pixel.alpha);
        }
    }
    return image;
}

} // namespace orvane
