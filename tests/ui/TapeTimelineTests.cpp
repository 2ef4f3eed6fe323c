/*
 * Tests the pure timeline math first: total length, the spans of each waveform track, waveform
 * bars, cut marks, and the mapping between x positions and seconds. It then drives a real deck
 * view with mouse input. In a 1000-wide area the waveform runs from x 190 to 980. The deck fixture
 * uses that width and a 50-second project, so x 190 + 395 always means 25 seconds.
 */
#include "TapeTimelineDeckView.h"
#include "TapeTimelineMath.h"
#include "TapeTracksView.h"
#include "TimelineHeaderView.h"
#include "Ui2TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvane {
namespace {

using test::projectWith;
using test::segmentOf;

TEST(TapeTimelineMath, LengthIsTheLastSegmentEndOrTheDurationAndAtLeastOneSecond)
{
    struct Case {
        const char* name;
        std::vector<CameraSwitchSegment> segments;
        double duration;
        double total;
    };
    // Reading the cases: the total is the largest segment end, even when that segment is not the
    // last one. With any segments present, the duration is ignored even when it is longer. Without
    // segments, the duration is used. The result is never below one second, and a NaN duration
    // also gives one second.
    const Case cases[] = {
        {"largest end, not the last", {segmentOf(1, 0, 30), segmentOf(2, 30, 47), segmentOf(1, 10, 20)}, 10, 47},
        {"segments win over a longer duration", {segmentOf(1, 0, 40)}, 100, 40},
        {"short segments", {segmentOf(1, 0, 0.5)}, 100, 1},
        {"no segments", {}, 62.5, 62.5},
        {"no segments, short duration", {}, 0.3, 1},
        {"no segments, no duration", {}, std::numeric_limits<double>::quiet_NaN(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(timelineTotalSeconds(projectWith(c.segments, c.duration)), c.total);
    }
}

TEST(TapeTimelineMath, TracksTakeTheirCamerasInListOrder)
{
    const std::vector<CameraSwitchSegment> segments{segmentOf(4, 0, 5),   segmentOf(2, 5, 10), segmentOf(1, 10, 15),
                                                    segmentOf(3, 15, 20), segmentOf(5, 20, 25)};
    const auto& rows = waveformTrackRows();
    EXPECT_EQ(rows[0].label, "Host 1 \u00B7 Cam 1");
    EXPECT_EQ(rows[1].label, "Host 2 \u00B7 Cam 2");

    // Cameras 4 and 1 land on the top track and cameras 2 and 3 on the bottom track, each in the
    // order they appear in the list. Camera 5 appears on neither track.
    const auto top = trackActiveSpans(segments, rows[0]);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].camera, 4);
    EXPECT_EQ(top[1].camera, 1);
    const auto bottom = trackActiveSpans(segments, rows[1]);
    ASSERT_EQ(bottom.size(), 2u);
    EXPECT_EQ(bottom[0].camera, 2);
    EXPECT_EQ(bottom[1].camera, 3);
}

TEST(TapeTimelineMath, BarsAreLoudOnlyOverTheTracksSpans)
{
    const double height = 50;
    const std::vector<CameraSwitchSegment> spans{segmentOf(4, 20, 30)};
    // The area is 400 wide, and 100 bars come out at a 4-pixel pitch: the first at x 1.5 and the
    // last at 1.5 + 99 × 4 = 397.5. Bar i stands for 40 × i / 100 seconds, so bars 50 through 75
    // fall inside the 20 to 30 second span and must be live.
    const auto bars = waveformBars(400, height, 17, 40, spans);
    ASSERT_EQ(bars.size(), 100u);
    EXPECT_EQ(bars.front().x, 1.5);
    EXPECT_EQ(bars.back().x, 397.5);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        const double seconds = 40.0 * static_cast<double>(i) / 100.0;
        EXPECT_EQ(bars[i].live, seconds >= 20 && seconds <= 30);
        EXPECT_EQ(bars[i].width, 2);
        EXPECT_DOUBLE_EQ(bars[i].y, (height - bars[i].height) / 2);
        if (bars[i].live) {
            // Live bars must be between 5.6 and 33.6 high; idle bars between 3 and 6.4. Every bar
            // is vertically centred in the 50-high area.
            EXPECT_GE(bars[i].height, 40 * 0.14);
            EXPECT_LE(bars[i].height, 40 * 0.84);
        } else {
            EXPECT_GE(bars[i].height, 3);
            EXPECT_LE(bars[i].height, std::max(40 * 0.16, 3.0));
        }
    }
    // The pattern depends only on its inputs.
    const auto again = waveformBars(400, height, 17, 40, spans);
    EXPECT_EQ(again.back().height, bars.back().height);
    // Changing only the third argument from 17 to 43 changes the last bar, while repeating 17 gave
    // the same heights, so that argument alone steers the pattern.
    EXPECT_NE(waveformBars(400, height, 43, 40, spans).back().height, bars.back().height);
    // At a width of 3 there is no room for a single bar.
    EXPECT_TRUE(waveformBars(3, height, 17, 40, spans).empty());
}

TEST(TapeTimelineMath, CutMarksOnlyAfterTheFirstFifthOfASecond)
{
    const std::vector<CameraSwitchSegment> spans{segmentOf(1, 0.1, 5), segmentOf(1, 0.21, 5), segmentOf(4, 25, 50)};
    // Marks fall at segment starts. The start at 0.1 s gives none because it is under 0.2 s. The
    // 0.21 s start maps to 500 × 0.21 / 50 = 2.1, and the 25 s start to 250. The ends at 5 s
    // produce no mark.
    const auto xs = cutMarkXs(500, 50, spans);
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_DOUBLE_EQ(xs[0], 500 * 0.21 / 50);
    EXPECT_DOUBLE_EQ(xs[1], 250);
}

TEST(TapeTimelineMath, SeekAndPlayheadMapOntoTheWaveform)
{
    struct Case {
        const char* name;
        double x;
        double areaWidth;
        double seconds;
    };
    // Area 1000 wide: the waveform runs from 190 to 980 (790 wide).
    const Case cases[] = {
        {"left of the waveform", 40, 1000, 0},
        {"at its start", 190, 1000, 0},
        {"inside", 190 + 395, 1000, 25},
        {"right of its end", 995, 1000, 50},
        {"narrow area keeps a width of 120", 250, 250, 25},
        {"narrow area, past the minimum width", 320, 250, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(seekSecondsForX(c.x, c.areaWidth, 50), c.seconds);
    }
    EXPECT_EQ(waveformSeekWidth(1000), 790);
    EXPECT_EQ(waveformSeekWidth(250), 120);

    // The playhead clamps to the waveform: 80 s past the 50 s end sits at 980, and both negative
    // and NaN seconds sit at the start, 190.
    EXPECT_DOUBLE_EQ(playheadX(25, 1000, 50), 190 + 395);
    EXPECT_DOUBLE_EQ(playheadX(80, 1000, 50), 980);
    EXPECT_DOUBLE_EQ(playheadX(-3, 1000, 50), 190);
    EXPECT_DOUBLE_EQ(playheadX(std::numeric_limits<double>::quiet_NaN(), 1000, 50), 190);
}

class TapeTimelineDeckTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Four segments start at 0, 12, 30 and 40 seconds. Resizing to 1000 wide makes the tracks
        // use the 190 to 980 mapping tested above.
        studio.model.setProject(projectWith(
            {segmentOf(1, 0, 12), segmentOf(2, 12, 30), segmentOf(4, 30, 40), segmentOf(3, 40, 50)}, 50));
        deck.resize(1000, 178);
        deck.show();
    }

    test::UiStudio studio;
    TapeTimelineDeckView deck{studio.model};
};

TEST_F(TapeTimelineDeckTest, PressingAChipSeeksJustInsideItsSegment)
{
    TimelineHeaderView& header = deck.header();
    ASSERT_EQ(header.chipRects().size(), 4u);
    // Chip 1 belongs to the 12 to 30 second segment. The seek lands 0.15 s inside its start, at
    // 12.15, which makes that segment active.
    QTest::mouseClick(&header, Qt::LeftButton, {}, header.chipRects()[1].center().toPoint());
    EXPECT_DOUBLE_EQ(studio.model.playheadSeconds(), 12.15);
    EXPECT_EQ(studio.model.activeSegmentIndex(), 1u);
}

TEST_F(TapeTimelineDeckTest, PressAndDragSeekContinuously)
{
    TapeTracksView& tracks = deck.tracks();
    const int y = qRound(tracks.rowRect(1).center().y());
    QTest::mousePress(&tracks, Qt::LeftButton, {}, QPoint(190 + 395, y));
    EXPECT_DOUBLE_EQ(studio.model.playheadSeconds(), 25);
    // Drags report every change, also past either end and outside the rows.
    QTest::mouseMove(&tracks, QPoint(190 + 79, 2));
    EXPECT_DOUBLE_EQ(studio.model.playheadSeconds(), 5);
    QTest::mouseMove(&tracks, QPoint(999, y));
    EXPECT_DOUBLE_EQ(studio.model.playheadSeconds(), 50);
    QTest::mouseRelease(&tracks, Qt::LeftButton, {}, QPoint(999, y));
    // A fresh press left of the waveform seeks to zero.
    QTest::mousePress(&tracks, Qt::LeftButton, {}, QPoint(20, y));
    EXPECT_DOUBLE_EQ(studio.model.playheadSeconds(), 0);
    QTest::mouseRelease(&tracks, Qt::LeftButton, {}, QPoint(20, y));
}

} // namespace
} // namespace orvane
