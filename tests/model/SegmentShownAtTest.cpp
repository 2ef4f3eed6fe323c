/*
 * Pins down which camera segment counts as shown at a given time, through both a pointer-returning
 * and an index-returning scan. It also checks that the reusable lookup object gives the same index
 * as the scan. From the cases, the rule is this: a time inside a segment, or at its start or end,
 * picks the earliest covering segment in list order. A time no segment covers (in a gap, before
 * the first, after the last, or NaN) falls back to the first segment, and an empty list gives
 * nothing.
 */
#include "SegmentShownAt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace orvane {
namespace {

// Speaker and label come from the camera number and duration is end minus start; only camera,
// start and end matter to the lookups.
CameraSwitchSegment segment(std::int64_t camera, double start, double end)
{
    return CameraSwitchSegment{"S" + std::to_string(camera), camera, "CAM " + std::to_string(camera), start, end,
                               end - start, ""};
}

struct ShownCase {
    const char* what;
    double seconds;
    std::int64_t camera; // 0: nothing shown
};

TEST(SegmentShownAt, OneRuleForGapsOverlapsAndEnds)
{
    // Camera 1 at 0-10, camera 2 at 12-20, camera 3 at 22-30, and camera 4 overlapping camera 3.
    const std::vector<CameraSwitchSegment> segments{segment(1, 0, 10), segment(2, 12, 20), segment(3, 22, 30),
                                                    segment(4, 25, 35)};
    // At 21.0 camera 2 has just ended, yet camera 1 is expected: an uncovered time falls back to
    // the first segment in the list, not the nearest earlier one.
    const ShownCase cases[] = {
        {"inside the first", 5.0, 1},
        {"at the end of the first", 10.0, 1},
        {"in the gap after the first", 11.0, 1},
        {"start of the second", 12.0, 2},
        {"in the gap after the second: the first of the list, not the last one ended", 21.0, 1},
        {"inside the third", 23.0, 3},
        {"where three and four overlap: the earlier in the list", 27.0, 3},
        {"inside the fourth only", 32.0, 4},
        {"after the last segment", 40.0, 1},
        {"before the first segment", -1.0, 1},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 1},
    };
    // Built once and asked every case in turn, so its answers must not depend on earlier queries.
    SegmentShownAtLookup lookup(segments);
    for (const ShownCase& c : cases) {
        const CameraSwitchSegment* shown = segmentShownAt(segments, c.seconds);
        ASSERT_NE(shown, nullptr) << c.what;
        EXPECT_EQ(shown->camera, c.camera) << c.what;
        EXPECT_EQ(lookup(c.seconds), segmentIndexShownAt(segments, c.seconds)) << c.what;
    }
}

TEST(SegmentShownAt, LookupOfSegmentsInTimeOrderAnswersAsTheScan)
{
    // Touching, a gap, a zero-length segment and a segment starting where it ends.
    const std::vector<CameraSwitchSegment> inOrder{segment(1, 0, 10), segment(2, 10, 12), segment(3, 15, 20),
                                                   segment(4, 20, 20), segment(1, 20, 26)};
    SegmentShownAtLookup lookup(inOrder);
    // Steps of 0.25 and 0.5 are exact in binary, so t lands exactly on 0, 10, 12, 15, 20 and 26.
    // The boundaries themselves are therefore tested, including 20, where one segment ends, a
    // zero-length one sits and the next begins.
    for (double t = -1.0; t <= 27.0; t += 0.25) {
        EXPECT_EQ(lookup(t), segmentIndexShownAt(inOrder, t)) << t;
    }
    // Times going back, as words listed out of order give them.
    for (double t = 27.0; t >= -1.0; t -= 0.5) {
        EXPECT_EQ(lookup(t), segmentIndexShownAt(inOrder, t)) << t;
    }
    // NaN is covered by no segment, so it takes the fallback index 0, as in the scan.
    EXPECT_EQ(lookup(std::numeric_limits<double>::quiet_NaN()), 0u);
    // An empty list gives no index at all, not 0.
    EXPECT_FALSE(SegmentShownAtLookup({})(1.0).has_value());
}

TEST(SegmentShownAt, BoundaryBelongsToTheEarlierSegmentAndEmptyShowsNothing)
{
    const std::vector<CameraSwitchSegment> touching{segment(1, 0, 11.4), segment(2, 11.4, 21.8)};
    // 11.4 ends the first segment and starts the second; both cover it, so the earlier one in the
    // list, index 0, wins.
    EXPECT_EQ(segmentIndexShownAt(touching, 11.4), 0u);
    EXPECT_EQ(segmentIndexShownAt(touching, 11.5), 1u);
    // Past both segments, the fallback is again index 0.
    EXPECT_EQ(segmentIndexShownAt(touching, 50.0), 0u);
    EXPECT_EQ(segmentShownAt({}, 3.0), nullptr);
    EXPECT_FALSE(segmentIndexShownAt({}, 3.0).has_value());
}

} // namespace
} // namespace orvane
