/*
 * Tests the VU meter's pure math: which level band the needle uses for each cleanup switch
 * setting, the needle and tick angles, and the scale's geometry. It then tests the inspector
 * column's switches and framing control against the view model in both directions: clicks must
 * change the model, and model changes must show in the controls.
 */
#include "AnalogVUMeterView.h"
#include "FramingControl.h"
#include "InspectorColumn.h"
#include "StudioSwitch.h"
#include "Ui2TestSupport.h"
#include "VuMeterMath.h"

#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace orvane {
namespace {

TEST(VuMeterMath, LevelBandsFollowTheCleanupSwitch)
{
    // At playhead 0 the raw swing is 0.64.
    EXPECT_DOUBLE_EQ(vuNeedleLevel(0, false), 0.76);
    // Reading the cases: with cleanup on the level stays between 0.28 and 0.84, and with it off
    // between 0.45 and 0.95, sampled every 0.37 s across a minute.
    EXPECT_DOUBLE_EQ(vuNeedleLevel(0, true), 0.64);
    for (double p = 0; p < 60; p += 0.37) {
        SCOPED_TRACE(p);
        const double on = vuNeedleLevel(p, true);
        const double off = vuNeedleLevel(p, false);
        EXPECT_GE(on, 0.28);
        EXPECT_LE(on, 0.84);
        EXPECT_GE(off, 0.45);
        EXPECT_LE(off, 0.95);
    }
}

TEST(VuMeterMath, NeedleAnglesStayOnTheScale)
{
    struct Case {
        double level;
        double degrees;
    };
    // The angle is linear from -122 at level 0 to -58 at level 1. For example, 0.76 gives -122 +
    // 64 × 0.76 = -73.36. Levels above 1 clamp to -58, and levels below 0 or NaN clamp to -122.
    const Case cases[] = {
        {0.76, -73.36}, {0.64, -81.04}, {0, -122}, {1, -58},
        {1.7, -58},     {-0.2, -122},   {std::numeric_limits<double>::quiet_NaN(), -122},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_NEAR(vuNeedleAngleDegrees(c.level), c.degrees, 1e-9);
    }
    // Ticks from -124 to -56; the last three are red.
    EXPECT_DOUBLE_EQ(vuTickAngleDegrees(0), -124);
    EXPECT_DOUBLE_EQ(vuTickAngleDegrees(10), -56);
    EXPECT_FALSE(vuTickIsRed(7));
    EXPECT_TRUE(vuTickIsRed(8));
    EXPECT_TRUE(vuTickIsRed(10));

    // For a 238 by 74 area, the centre lies at half the width (119) and 28 below the bottom edge
    // (102), with radius 72. So the point at -90 degrees is straight up at 102 − 72 = 30.
    const VuScaleGeometry scale = vuScaleGeometry(238, 74);
    EXPECT_EQ(scale.centre, QPointF(119, 102));
    EXPECT_EQ(scale.radius, 72);
    EXPECT_NEAR(scale.pointAt(-90, 72).y(), 30, 1e-9);
}

class InspectorTest : public testing::Test {
protected:
    test::UiStudio studio;
    InspectorColumn column{studio.model};

    void SetUp() override
    {
        // The height comes from sizeHint so every row is laid out before any click.
        column.resize(274, column.sizeHint().height());
        column.show();
    }
};

TEST_F(InspectorTest, CleanupSwitchDrivesTheMeterAndTheAudioChoice)
{
    studio.model.setPlayheadSeconds(0);
    EXPECT_TRUE(column.meter().isCleanActive());
    EXPECT_DOUBLE_EQ(column.meter().level(), 0.64);

    // Turning cleanup off must also pick the original audio and move the needle to the raw band,
    // 0.76 at playhead 0.
    QTest::mouseClick(&column.cleanupSwitch(), Qt::LeftButton);
    EXPECT_FALSE(studio.model.enableDeepFilterNet());
    EXPECT_EQ(studio.model.audioMode(), AudioAuditMode::original);
    EXPECT_FALSE(column.meter().isCleanActive());
    EXPECT_DOUBLE_EQ(column.meter().level(), 0.76);

    QTest::mouseClick(&column.cleanupSwitch(), Qt::LeftButton);
    EXPECT_EQ(studio.model.audioMode(), AudioAuditMode::studioClean);
    EXPECT_TRUE(column.meter().isCleanActive());

    // Choosing the original sound elsewhere keeps the switch on and the lower band.
    studio.model.setAudioMode(AudioAuditMode::original);
    EXPECT_TRUE(column.cleanupSwitch().isChecked());
    EXPECT_FALSE(column.meter().isCleanActive());
    EXPECT_DOUBLE_EQ(column.meter().level(), 0.64);
}

TEST_F(InspectorTest, SwitchesAndFramingFollowTheViewModelBothWays)
{
    QTest::mouseClick(&column.cameraCutSwitch(), Qt::LeftButton);
    EXPECT_FALSE(studio.model.enableSortformer());
    studio.model.setEnableBroadcastCaptions(false);
    EXPECT_FALSE(column.captionsSwitch().isChecked());

    // Tighten starts off; a click sets the remembered setting the File menu shows as well.
    EXPECT_FALSE(column.tightenSwitch().isChecked());
    QTest::mouseClick(&column.tightenSwitch(), Qt::LeftButton);
    EXPECT_TRUE(studio.model.tightenCuts());
    studio.model.setTightenCuts(false);
    EXPECT_FALSE(column.tightenSwitch().isChecked());

    FramingControl& framing = column.framing();
    // The framing control's option 1 is the two-up split and option 2 is wide; each is clicked at
    // its centre.
    QTest::mouseClick(&framing, Qt::LeftButton, {}, framing.optionRect(1).center().toPoint());
    EXPECT_EQ(studio.model.cropMode(), CropFramingMode::split2Up);
    QTest::mouseClick(&framing, Qt::LeftButton, {}, framing.optionRect(2).center().toPoint());
    EXPECT_EQ(studio.model.cropMode(), CropFramingMode::wide);
}

} // namespace
} // namespace orvane
