// The render runs' PNG encoder, read back by Qt's own decoder.
#include "PngEncoder.h"

#include <QImage>

#include <gtest/gtest.h>

namespace orvane {
namespace {

class PngEncoderBands : public ::testing::TestWithParam<int> {};

TEST_P(PngEncoderBands, DecodesBackToTheSamePixelsAndSize)
{
    // Odd sizes, opaque, translucent and clear pixels, and colour changes between neighbours; tall
    // enough to be cut into bands compressed apart and joined.
    QImage straight(37, 203, QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y)
        for (int x = 0; x < straight.width(); ++x) {
            const int alpha = (x % 3 == 0) ? 255 : (x % 3 == 1 ? 128 : 0);
            straight.setPixel(x, y, qRgba((x * 37 + y * 11) % 256, (x * 5) % 256, (y * 23) % 256, alpha));
        }
    const QImage source = straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    const auto png = encodePng(source, GetParam());
    ASSERT_TRUE(png.has_value());
    const QImage decoded = QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(decoded.size(), source.size());
    EXPECT_TRUE(QImage::fromData(*png, "PNG").hasAlphaChannel());
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QRgb expected = source.pixel(x, y);
            const QRgb actual = decoded.pixel(x, y);
            EXPECT_EQ(qAlpha(actual), qAlpha(expected)) << x << "," << y;
            EXPECT_NEAR(qRed(actual), qRed(expected), 1) << x << "," << y;
            EXPECT_NEAR(qGreen(actual), qGreen(expected), 1) << x << "," << y;
            EXPECT_NEAR(qBlue(actual), qBlue(expected), 1) << x << "," << y;
        }
    EXPECT_FALSE(encodePng(QImage(), GetParam()).has_value());
}

INSTANTIATE_TEST_SUITE_P(OneAndSeveralBands, PngEncoderBands, ::testing::Values(1, 3));

} // namespace
} // namespace orvane
