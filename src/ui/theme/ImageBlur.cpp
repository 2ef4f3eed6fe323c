/*
 * Blurs an image with three separable box blurs whose widths are picked from sigma so that
 * together they approximate a Gaussian. gaussianBlurred converts to premultiplied ARGB32, asks
 * boxRadii for three radii and runs boxPass for each nonzero one. boxPass blurs every row into a
 * scratch image, then every column of scratch back into the image, so the image holds the running
 * result between passes. boxLine keeps a per-channel running sum, so a pixel costs the same
 * whatever the radius.
 */
#include "ImageBlur.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace orvane {
namespace {

// Box radii whose three passes approximate a Gaussian of the given sigma.
std::array<int, 3> boxRadii(double sigma)
{
    constexpr int kPasses = 3;
    // The width of one box whose three passes would give variance sigma squared, before it is made
    // an odd whole number. For sigma 2: sqrt(12*4/3 + 1) = 4.12, floored to 4, made odd as 3, so
    // upper is 5.
    const double idealWidth = std::sqrt(12.0 * sigma * sigma / kPasses + 1.0);
    int lower = static_cast<int>(std::floor(idealWidth));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    // How many of the three passes use the narrower width so the total variance comes closest to
    // sigma squared. For sigma 2: (48 - 27 - 36 - 9) / (-16) = 1.5, rounded to 2, so the radii are
    // {1, 1, 2}.
    const double idealCount = (12.0 * sigma * sigma - kPasses * lower * lower - 4.0 * kPasses * lower - 3.0 * kPasses)
        / (-4.0 * lower - 4.0);
    const int lowerCount = static_cast<int>(std::lround(idealCount));
    std::array<int, 3> radii{};
    for (int pass = 0; pass < kPasses; ++pass)
        radii[static_cast<std::size_t>(pass)] = ((pass < lowerCount ? lower : upper) - 1) / 2;
    return radii;
}

// One box pass over count pixels spaced stride bytes apart, reading transparent beyond both ends.
void boxLine(const std::uint8_t* in, std::uint8_t* out, int count, int stride, int radius)
{
    const int width = 2 * radius + 1;
    std::array<int, 4> sum{};
    auto pixel = [&](int index) { return in + static_cast<std::ptrdiff_t>(index) * stride; };
    // Seeds the window centred on pixel 0 with pixels 0...radius; the radius pixels before it
    // count as zero, which is the transparent outside.
    for (int i = 0; i <= radius && i < count; ++i)
        for (int c = 0; c < 4; ++c)
            sum[static_cast<std::size_t>(c)] += pixel(i)[c];
    for (int i = 0; i < count; ++i) {
        std::uint8_t* target = out + static_cast<std::ptrdiff_t>(i) * stride;
        for (int c = 0; c < 4; ++c)
            target[c] = static_cast<std::uint8_t>((sum[static_cast<std::size_t>(c)] + width / 2) / width);
        // Slides the window to centre on i + 1: the pixel radius + 1 ahead enters, the pixel at i
        // - radius leaves, each only when it lies inside the line.
        const int entering = i + radius + 1;
        const int leaving = i - radius;
        for (int c = 0; c < 4; ++c) {
            if (entering < count)
                sum[static_cast<std::size_t>(c)] += pixel(entering)[c];
            if (leaving >= 0)
                sum[static_cast<std::size_t>(c)] -= pixel(leaving)[c];
        }
    }
}

void boxPass(QImage& image, QImage& scratch, int radius)
{
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y)
        boxLine(image.constScanLine(y), scratch.scanLine(y), w, 4, radius);
    const auto rowBytes = static_cast<int>(image.bytesPerLine());
    // Column pass: stride is the byte length of a row, and the scratch offsets rely on scratch
    // having the same size and format as image.
    for (int x = 0; x < w; ++x)
        boxLine(scratch.constBits() + x * 4, image.bits() + x * 4, h, rowBytes, radius);
}

} // namespace

QImage gaussianBlurred(const QImage& source, double sigmaPx)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A null image or a sigma of zero or less comes back converted but unblurred.
    if (image.isNull() || sigmaPx <= 0.0)
        return image;
    QImage scratch(image.size(), QImage::Format_ARGB32_Premultiplied);
    for (const int radius : boxRadii(sigmaPx))
        if (radius > 0)
            boxPass(image, scratch, radius);
    return image;
}

} // namespace orvane
