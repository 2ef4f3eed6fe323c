/*
 * Checks the crop geometry that preview and export share: which horizontal centre each framing
 * mode and camera number maps to, how the spring eases the preview crop towards a target one 1/60
 * s step at a time inside clamped limits, how the 9:16 preview window is cut from a picture, and
 * how export layers scale, turn and place the source in the vertical frame. AffineTransform::then
 * composes in the order the transforms are applied. orientedSourceRect supplies the upright size
 * and shift that exportLayerGeometry folds into each layer. The table cases carry hand-worked
 * numbers, so changing any constant breaks a case here.
 */
#include "CropGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>

namespace orvane {
namespace {

TEST(CropGeometry, ModesAndCameraPositions)
{
    // shaderValue turns each mode into the float index the shader reads.
    EXPECT_EQ(shaderValue(CropFramingMode::single916), 0.0f);
    EXPECT_EQ(shaderValue(CropFramingMode::split2Up), 1.0f);
    EXPECT_EQ(shaderValue(CropFramingMode::wide), 2.0f);

    struct Case {
        std::int64_t camera;
        float target;
        double exportCenter;
        float secondary;
    };
    // Only cameras 1 and 2 have seats: 1 sits left at 0.34 and 2 right at 0.66. Any other number,
    // including 0 and negatives, centres at 0.5, and the split's second panel then shows 0.34.
    const Case cases[] = {
        {1, 0.34f, 0.34, 0.66f}, {2, 0.66f, 0.66, 0.34f}, {3, 0.5f, 0.5, 0.34f},
        {4, 0.5f, 0.5, 0.34f},   {0, 0.5f, 0.5, 0.34f},   {-1, 0.5f, 0.5, 0.34f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera);
        EXPECT_EQ(previewTargetCenterX(c.camera), c.target);
        EXPECT_EQ(cameraCenterX(c.camera), c.exportCenter);
        EXPECT_EQ(splitSecondaryCenterX(c.camera), c.secondary);
    }
}

TEST(CropGeometry, SpringFromRestTowardsCameraOne)
{
    CropSpringState state;
    // The first step from rest adds 0.4667 × the offset to the velocity (−0.16 gives −0.0746667).
    // It then moves the position by velocity / 60: 0.5 − 0.00124444 ≈ 0.49875554.
    advanceCropSpring(state, previewTargetCenterX(1));
    EXPECT_EQ(state.currentCenterX, 0.49875554f);
    EXPECT_EQ(state.velocityX, -0.07466667f);

    for (int step = 2; step <= 60; ++step) advanceCropSpring(state, 0.34f);
    EXPECT_NEAR(state.currentCenterX, 0.34182f, 5e-6f);

    // A settled end value alone would hide the overshoot, so the minimum over the second second is
    // tracked to prove it dips below 0.34.
    float lowest = state.currentCenterX;
    for (int step = 61; step <= 120; ++step) {
        advanceCropSpring(state, 0.34f);
        lowest = std::min(lowest, state.currentCenterX);
    }
    EXPECT_NEAR(state.currentCenterX, 0.33999f, 5e-6f);
    EXPECT_LT(lowest, 0.34f) << "the spring overshoots before settling";
}

TEST(CropGeometry, SpringHeldAtLimitKeepsItsVelocity)
{
    // The position is clamped to 0.18–0.82, but the velocity is not reset. Against the limit it
    // keeps building, to 0.084 after one step towards 1.0 and past 0.15 after two, while the
    // centre stays pinned.
    CropSpringState state{0.82f, 0.0f};
    advanceCropSpring(state, 1.0f);
    EXPECT_EQ(state.currentCenterX, 0.82f);
    EXPECT_FLOAT_EQ(state.velocityX, 0.084f);
    advanceCropSpring(state, 1.0f);
    EXPECT_EQ(state.currentCenterX, 0.82f);
    EXPECT_GT(state.velocityX, 0.15f);

    CropSpringState low{0.5f, 0.0f};
    for (int step = 0; step < 600; ++step) advanceCropSpring(low, 0.0f);
    EXPECT_EQ(low.currentCenterX, 0.18f);
    EXPECT_LT(low.velocityX, 0.0f);
}

TEST(CropGeometry, PreviewCropWindow)
{
    struct Case {
        int width;
        int height;
        float center;
        float originX;
        float windowWidth;
    };
    // The window is the 9:16 share of the height: 1080 × 9/16 = 607.5 px of 1920, or 0.31640625.
    // originX is centre − half width (0.34 − 0.158203125 = 0.181796875), clamped into [0, 1 −
    // width], so 0.1 gives 0 and 0.95 gives 0.68359375. Portrait pictures and empty or negative
    // sizes get the whole frame.
    const Case cases[] = {
        {1920, 1080, 0.34f, 0.18179688f, 0.31640625f},
        {1920, 1080, 0.5f, 0.34179688f, 0.31640625f},
        {1920, 1080, 0.66f, 0.50179690f, 0.31640625f},
        {1920, 1080, 0.18f, 0.02179688f, 0.31640625f},
        {640, 360, 0.5f, 0.34179688f, 0.31640625f},
        {1920, 1080, 0.1f, 0.0f, 0.31640625f},
        {1920, 1080, 0.95f, 0.68359375f, 0.31640625f},
        {1080, 1920, 0.34f, 0.0f, 1.0f},
        {0, 0, 0.5f, 0.0f, 1.0f},
        {-4, 10, 0.5f, 0.0f, 1.0f},
        {1920, 0, 0.5f, 0.5f - 0.5625f / 3840.0f, 0.5625f / 1920.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.center);
        const CropWindow window = previewCropWindow(c.width, c.height, c.center);
        EXPECT_FLOAT_EQ(window.originX, c.originX);
        EXPECT_EQ(window.originY, 0.0f);
        EXPECT_FLOAT_EQ(window.width, c.windowWidth);
        EXPECT_EQ(window.height, 1.0f);
    }
}

TEST(CropGeometry, TransformsConcatenateFirstThenSecond)
{
    // The receiver runs first: (1,1) moves to (11,6) and then doubles to (22,12). The reverse
    // order gives (2,2) and then (12,7).
    const AffineTransform moveThenDouble =
        AffineTransform::translation(10.0, 5.0).then(AffineTransform::scale(2.0, 2.0));
    const GeometryPoint p = moveThenDouble.apply({1.0, 1.0});
    EXPECT_DOUBLE_EQ(p.x, 22.0);
    EXPECT_DOUBLE_EQ(p.y, 12.0);

    const AffineTransform doubleThenMove =
        AffineTransform::scale(2.0, 2.0).then(AffineTransform::translation(10.0, 5.0));
    const GeometryPoint q = doubleThenMove.apply({1.0, 1.0});
    EXPECT_DOUBLE_EQ(q.x, 12.0);
    EXPECT_DOUBLE_EQ(q.y, 7.0);
}

TEST(CropGeometry, OrientedSourceOfARotatedTrack)
{
    // A portrait phone recording: stored 1920 x 1080, turned a quarter to the right.
    const AffineTransform quarterTurn{0.0, 1.0, -1.0, 0.0, 0.0, 0.0};
    // With a=0, b=1, c=−1 and d=0, x' = −y and y' = x. The stored 1920 × 1080 turns 1080 wide and
    // 1920 tall, with x in −1080…0, and fixTranslation shifts it by 1080 back into positive space.
    const OrientedSource source = orientedSourceRect(1920.0, 1080.0, quarterTurn);
    EXPECT_DOUBLE_EQ(source.width, 1080.0);
    EXPECT_DOUBLE_EQ(source.height, 1920.0);
    EXPECT_DOUBLE_EQ(source.fixTranslation.tx, 1080.0);
    EXPECT_DOUBLE_EQ(source.fixTranslation.ty, 0.0);

    // Upright and exactly the frame size: the stored corners land on the frame's corners.
    const auto layers =
        exportLayerGeometry(CropFramingMode::single916, {1920.0, 1080.0}, quarterTurn, 0.5);
    ASSERT_EQ(layers.size(), 1u);
    // (0,0) going to (1080,0) and (1920,1080) going to (0,1920) show that the layer transform
    // carries the turn, the fix shift and a scale of one.
    const GeometryPoint topLeft = layers[0].transform.apply({0.0, 0.0});
    const GeometryPoint farCorner = layers[0].transform.apply({1920.0, 1080.0});
    EXPECT_NEAR(topLeft.x, 1080.0, 1e-9);
    EXPECT_NEAR(topLeft.y, 0.0, 1e-9);
    EXPECT_NEAR(farCorner.x, 0.0, 1e-9);
    EXPECT_NEAR(farCorner.y, 1920.0, 1e-9);
}

struct LayerCase {
    const char* name;
    CropFramingMode mode;
    GeometrySize natural;
    double cropCenterX;
    double scale;
    double upperTx;
    double upperTy;
    double lowerTx;
    double lowerTy;
    // This is set only in split cases. Each split layer's crop rect then spans the full picture
    // width from the origin, at this height.
    std::optional<double> cropHeight;
};

// This lets gtest print a failing parameter by its name instead of raw bytes.
void PrintTo(const LayerCase& c, std::ostream* out)
{
    *out << c.name;
}

// The instantiation names each case by its name field, so the names must be unique, valid test
// identifiers.
class ExportLayers : public testing::TestWithParam<LayerCase> {};

TEST_P(ExportLayers, MatchTheWorkedValues)
{
    const LayerCase& c = GetParam();
    const auto layers = exportLayerGeometry(c.mode, c.natural, AffineTransform{}, c.cropCenterX);
    const bool split = c.mode == CropFramingMode::split2Up;
    ASSERT_EQ(layers.size(), split ? 2u : 1u);
    for (const ExportLayer& layer : layers) {
        // The identity preferred transform adds no turn, so b and c stay zero. The 0.005 tolerance
        // matches expected translations written to two decimals.
        EXPECT_NEAR(layer.transform.a, c.scale, 1e-6);
        EXPECT_NEAR(layer.transform.d, c.scale, 1e-6);
        EXPECT_EQ(layer.transform.b, 0.0);
        EXPECT_EQ(layer.transform.c, 0.0);
        ASSERT_EQ(layer.cropRect.has_value(), c.cropHeight.has_value());
        if (layer.cropRect) {
            EXPECT_EQ(layer.cropRect->x, 0.0);
            EXPECT_EQ(layer.cropRect->y, 0.0);
            EXPECT_EQ(layer.cropRect->width, c.natural.width);
            EXPECT_NEAR(layer.cropRect->height, *c.cropHeight, 1e-9);
        }
    }
    EXPECT_NEAR(layers[0].transform.tx, c.upperTx, 0.005);
    EXPECT_NEAR(layers[0].transform.ty, c.upperTy, 0.005);
    EXPECT_EQ(layers[0].trackIndex, kMainVideoTrack);
    if (split) {
        EXPECT_NEAR(layers[1].transform.tx, c.lowerTx, 0.005);
        EXPECT_NEAR(layers[1].transform.ty, c.lowerTy, 0.005);
        EXPECT_EQ(layers[1].trackIndex, kSecondVideoTrack);
    }
}

const GeometrySize kLandscape{1920.0, 1080.0};
const GeometrySize kPortrait{1080.0, 1920.0};

// Single cases scale by 1920 / natural height and set tx = −centre × (scaled width − 1080), with
// the centre clamped to [0,1]. At 0.34 that is −0.34 × (3413.33 − 1080) = −793.33. Wide fits the
// width at 0.5625 and centres vertically: (1920 − 607.5) / 2 = 656.25. In portrait each 958-tall
// split panel shows the picture's middle: (1920 − 958) / 2 = 481.
INSTANTIATE_TEST_SUITE_P(
    CropGeometry, ExportLayers,
    testing::Values(
        LayerCase{"SingleAtCameraOne", CropFramingMode::single916, kLandscape, 0.34, 1.7777778,
                  -793.33, 0.0, 0.0, 0.0, std::nullopt},
        LayerCase{"SingleCentred", CropFramingMode::single916, kLandscape, 0.5, 1.7777778,
                  -1166.67, 0.0, 0.0, 0.0, std::nullopt},
        LayerCase{"SingleCentreBelowZero", CropFramingMode::single916, kLandscape, -0.7, 1.7777778,
                  0.0, 0.0, 0.0, 0.0, std::nullopt},
        LayerCase{"SingleCentreAboveOne", CropFramingMode::single916, kLandscape, 3.0, 1.7777778,
                  -2333.33, 0.0, 0.0, 0.0, std::nullopt},
        LayerCase{"SinglePortraitSquare", CropFramingMode::single916, {1000.0, 1000.0}, 0.5, 1.92,
                  -420.0, 0.0, 0.0, 0.0, std::nullopt},
        LayerCase{"Wide", CropFramingMode::wide, kLandscape, 0.34, 0.5625, 0.0, 656.25, 0.0, 0.0,
                  std::nullopt},
        LayerCase{"SplitLandscape", CropFramingMode::split2Up, kLandscape, 0.34, 0.8870370,
                  -93.47, 0.0, -529.64, 962.0, 1080.0},
        LayerCase{"SplitIgnoresCentre", CropFramingMode::split2Up, kLandscape, 0.9, 0.8870370,
                  -93.47, 0.0, -529.64, 962.0, 1080.0},
        LayerCase{"SplitPortrait", CropFramingMode::split2Up, kPortrait, 0.5, 1.0, 0.0, -481.0,
                  0.0, 481.0, 958.0},
        LayerCase{"SingleZeroSize", CropFramingMode::single916, {0.0, 0.0}, 0.5, 1920.0, 0.0, 0.0,
                  0.0, 0.0, std::nullopt},
        LayerCase{"WideZeroSize", CropFramingMode::wide, {0.0, 0.0}, 0.5, 1080.0, 540.0, 960.0,
                  0.0, 0.0, std::nullopt},
        LayerCase{"SplitZeroSize", CropFramingMode::split2Up, {0.0, 0.0}, 0.5, 1080.0, 0.0, 0.0,
                  0.0, 962.0, 0.0}),
    [](const testing::TestParamInfo<LayerCase>& info) { return info.param.name; });

} // namespace
} // namespace orvane
