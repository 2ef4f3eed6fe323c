// Cuts moved onto the sound's zero crossings: the nearest crossing is found, the picture's length
// is kept, and a cut without a crossing in reach stays.
#include "CutZeroCrossings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace orvane {
namespace {

TEST(CutZeroCrossings, NearestCrossingIsTheNeighbourCloserToZero)
{
    const std::vector<float> sound{0.5f, 0.4f, 0.2f, -0.1f, -0.3f, -0.2f, 0.3f, 0.6f, 0.7f, 0.8f};
    const struct {
        std::size_t target;
        std::size_t reach;
        std::optional<std::size_t> found;
    } cases[] = {
        {3, 2, 3},             // between 0.2 and -0.1: -0.1 is nearer zero
        {0, 3, 3},             // the first crossing lies three samples on
        {5, 1, 5},             // -0.2 and 0.3: -0.2
        {9, 1, std::nullopt},  // one sign all the way
        {8, 3, 5},             // looking back
        {20, 4, std::nullopt}, // past the sound
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(nearestZeroCrossing(sound, c.target, c.reach), c.found);
    }
    const std::vector<float> silent{0.0f, 0.0f, 0.0f};
    EXPECT_EQ(nearestZeroCrossing(silent, 1, 1), 1u);
}

TEST(CutZeroCrossings, InnerEdgesMoveAndTheLengthIsKept)
{
    const std::vector<SourceRange> pieces{{0.0, 1.0}, {2.0, 3.0}, {4.0, 5.0}};
    // Crossings every 4 ms from 0.001 s on.
    const ZeroCrossingNear grid = [](double seconds) -> std::optional<double> {
        return 0.001 + std::round((seconds - 0.001) / 0.004) * 0.004;
    };
    const std::vector<SourceRange> moved = piecesAtZeroCrossings(pieces, grid);
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved.front().start, 0.0) << "the clip's start is no cut";
    EXPECT_EQ(moved.back().end, 5.0) << "nor its end";
    double planned = 0.0;
    double kept = 0.0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        planned += pieces[i].length();
        kept += moved[i].length();
        if (i > 0) EXPECT_NEAR(moved[i].start, grid(moved[i].start).value(), 1e-9);
        if (i + 1 < pieces.size()) EXPECT_NEAR(moved[i].end, grid(moved[i].end).value(), 1e-9);
    }
    EXPECT_NEAR(kept, planned, 0.004) << "within one crossing's spacing";

    // Without crossings nothing moves; a crossing that would empty a piece is not taken.
    EXPECT_EQ(piecesAtZeroCrossings(pieces, [](double) { return std::optional<double>(); }), pieces);
    const std::vector<SourceRange> tiny{{0.0, 1.0}, {1.5, 1.501}};
    const std::vector<SourceRange> held = piecesAtZeroCrossings(tiny, [](double s) { return std::optional(s + 0.002); });
    EXPECT_EQ(held[1].start, 1.5);
    EXPECT_NEAR(held[0].end, 1.002, 1e-12);
}

} // namespace
} // namespace orvane
