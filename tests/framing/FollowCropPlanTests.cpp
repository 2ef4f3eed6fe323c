#include "CropGeometry.h"
#include "FollowCropPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace orvane {
namespace {

CameraSwitchSegment shot(std::int64_t camera, double start, double end, const char* label = nullptr)
{
    return CameraSwitchSegment{"SPEAKER", camera, label ? label : "CAM " + std::to_string(camera), start, end,
                               end - start, ""};
}

// The spring as the preview runs it: `steps` steps of 1/60 s from `from` at rest towards `target`.
float springAfter(float from, float target, int steps)
{
    CropSpringState state{from, 0.0f};
    for (int i = 0; i < steps; ++i) {
        advanceCropSpring(state, target);
    }
    return state.currentCenterX;
}

TEST(FollowCropPlan, SegmentLayouts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<CameraSwitchSegment> segments;
        double clipStart;
        std::int64_t frames;
        // Expected centre of a few frames (index, centre) and the frames that show the wide layout.
        std::vector<std::pair<std::int64_t, float>> centers;
        std::pair<std::int64_t, std::int64_t> wideFrames;
    };
    const Case cases[] = {
        {"one speaker", {shot(2, 0, 10)}, 0.0, 90, {{0, 0.66f}, {45, 0.66f}, {89, 0.66f}}, {0, 0}},
        // Frame 60 (t = 2.0) still belongs to the earlier segment; from there on two steps a frame
        // pull towards camera 2.
        {"alternating",
         {shot(1, 0, 2), shot(2, 2, 4), shot(1, 4, 6)},
         0.0,
         180,
         {{0, 0.34f}, {60, 0.34f}, {61, springAfter(0.34f, 0.66f, 2)}, {90, springAfter(0.34f, 0.66f, 60)}},
         {0, 0}},
        // Into the wide shot and back out are both cuts: the close-up after it opens on its speaker.
        {"wide shot cuts", {shot(1, 0, 1), shot(3, 1, 2, "CAM 3 \u00B7 Wide"), shot(2, 2, 3)}, 0.0, 90,
         {{0, 0.34f}, {30, 0.34f}, {61, 0.66f}, {89, 0.66f}}, {31, 61}},
        {"clip starts mid-segment", {shot(1, 0, 10), shot(2, 10, 20)}, 12.0, 60, {{0, 0.66f}, {59, 0.66f}}, {0, 0}},
        // The preview's rule (segmentShownAt): a gap shows the first segment of the list, an
        // overlap the segment listed first; a segment with a time that is not a number holds none.
        {"gaps, overlaps, bad times",
         {shot(1, 0, 1), shot(2, nan, 5), shot(2, 3, 4), shot(1, 3.5, 6)},
         0.0,
         120,
         {{45, 0.34f}, {89, 0.34f}, {90, springAfter(0.34f, 0.66f, 1)}, {119, springAfter(0.34f, 0.66f, 59)}},
         {0, 0}},
        // Not the speaker who spoke last, nor the one who speaks next: the first of the list.
        {"clip in a gap after a later speaker", {shot(1, 0, 1), shot(2, 1, 2)}, 2.5, 30, {{0, 0.34f}, {29, 0.34f}},
         {0, 0}},
        {"segments only after the clip", {shot(2, 50, 60), shot(1, 40, 45)}, 0.0, 30, {{0, 0.66f}, {29, 0.66f}},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<FrameFraming> plan = planFollowFraming(c.segments, c.clipStart, c.frames, 30);
        ASSERT_EQ(plan.size(), static_cast<std::size_t>(c.frames));
        for (const auto& [frame, center] : c.centers) {
            SCOPED_TRACE(frame);
            EXPECT_FLOAT_EQ(static_cast<float>(plan[frame].centerX), center);
        }
        for (std::int64_t i = 0; i < c.frames; ++i) {
            const bool wide = i >= c.wideFrames.first && i < c.wideFrames.second;
            EXPECT_EQ(plan[i].wide, wide) << "frame " << i;
        }
    }
}

// With a camera file per person, a change of camera is a cut between pictures: the crop opens on
// the new shot at once, in the middle of a close-up's own picture or on the face in the wide shot.
TEST(FollowCropPlan, CutsBetweenCameraFilesWithoutGliding)
{
    FacePlan plan;
    plan.tracks.push_back({1, {{0.0, 0.3, 0.5, 0.3}, {10.0, 0.3, 0.5, 0.3}}});
    plan.voices.push_back({"SPEAKER", 1, 0.9});
    const std::vector<CameraSwitchSegment> segments{shot(1, 0, 2), shot(2, 2, 4), shot(1, 4, 6)};
    const SpeakerFaces faces(plan, segments, true);
    const auto framing = planFollowFraming(segments, 0.0, 180, 30, faces);
    ASSERT_TRUE(framing[59].aim.has_value());
    const double onFace = framing[59].centerX;
    EXPECT_NEAR(onFace, 0.3, 0.02);
    EXPECT_FALSE(framing[61].aim.has_value());
    EXPECT_DOUBLE_EQ(framing[61].centerX, 0.5) << "the close-up opens in the middle of its own picture";
    EXPECT_DOUBLE_EQ(framing[119].centerX, 0.5);
    EXPECT_DOUBLE_EQ(framing[121].centerX, onFace) << "and the wide shot back on the face";
}

TEST(FollowCropPlan, GlidesLikeThePreviewAndStaysInsideItsLimits)
{
    // At 30 fps each frame shows the spring two steps on.
    const auto plan = planFollowFraming({shot(1, 0, 1), shot(2, 1, 9)}, 0.0, 240, 30);
    for (std::int64_t frame = 31; frame < 240; frame += 17) {
        SCOPED_TRACE(frame);
        EXPECT_FLOAT_EQ(static_cast<float>(plan[frame].centerX),
                        springAfter(0.34f, 0.66f, static_cast<int>(2 * frame - 60)));
    }
    EXPECT_NEAR(plan.back().centerX, 0.66, 1e-3);

    // A turn too short for the spring to arrive: the crop leaves and comes back without reaching
    // the other speaker, and never jumps.
    const auto brief = planFollowFraming({shot(1, 0, 2), shot(2, 2, 2.2), shot(1, 2.2, 5)}, 0.0, 150, 30);
    double farthest = 0.0;
    for (std::size_t i = 1; i < brief.size(); ++i) {
        farthest = std::max(farthest, brief[i].centerX);
        EXPECT_LT(std::abs(brief[i].centerX - brief[i - 1].centerX), 0.05) << "frame " << i;
    }
    EXPECT_GT(farthest, 0.36);
    EXPECT_LT(farthest, 0.6);
    EXPECT_NEAR(brief.back().centerX, 0.34, 0.01);

    // Cameras placed outside the limits are held at them.
    for (const FrameFraming& f : planFollowFraming({shot(1, 0, 1), shot(2, 1, 20)}, 0.0, 600, 30)) {
        EXPECT_GE(f.centerX, 0.18 - 1e-6);
        EXPECT_LE(f.centerX, 0.82 + 1e-6);
    }
}

TEST(FollowCropPlan, NoSegmentsOrFramesGiveNoPlan)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(planFollowFraming({}, 0.0, 30, 30).empty());
    EXPECT_EQ(planFollowFraming({shot(1, 0, 2)}, nan, 3, 30).size(), 3u);
    EXPECT_TRUE(planFollowFraming({shot(1, 0, 2)}, 0.0, 0, 30).empty());
    // Segments that hold no time still have a camera, and the preview shows the first of them.
    const auto broken = planFollowFraming({shot(2, nan, 2), shot(1, 5, 1)}, 0.0, 30, 30);
    ASSERT_EQ(broken.size(), 30u);
    EXPECT_TRUE(std::all_of(broken.begin(), broken.end(),
                            [](const FrameFraming& f) { return f.centerX == static_cast<double>(0.66f); }));
}

} // namespace
} // namespace orvane
