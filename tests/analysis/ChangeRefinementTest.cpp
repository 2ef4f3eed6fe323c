#include "ChangeRefinement.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane::tessaly {
namespace {

// Two voices over one 4 s run: voice 0 fits each frame better before `truth`, voice 1 after it,
// by a clear margin with a wobble that flips single frames, as real scores do.
std::vector<std::vector<double>> scoresWithChangeAt(std::size_t truth, std::size_t frames)
{
    std::vector<std::vector<double>> scores(2, std::vector<double>(frames, 0.0));
    for (std::size_t f = 0; f < frames; ++f) {
        const double wobble = (f % 7 == 3) ? -1.5 : 0.0;
        scores[f < truth ? 0 : 1][f] = 1.0 + wobble;
    }
    return scores;
}

FrameLabels labelsWithChangeAt(std::size_t at, std::size_t frames)
{
    FrameLabels labels(frames, 0);
    for (std::size_t f = at; f < frames; ++f) labels[f] = 1;
    return labels;
}

std::size_t changeOf(const FrameLabels& labels)
{
    for (std::size_t f = 1; f < labels.size(); ++f)
        if (labels[f] != labels[f - 1]) return f;
    return 0;
}

TEST(ChangeRefinement, MovesTheChangeToWhereTheScoresFlipWithinItsReach)
{
    struct Case {
        const char* name;
        std::size_t truth;
        std::size_t decided;
        std::size_t expected;
    };
    const std::vector<Case> cases = {
        {"a second late", 120, 220, 120},
        {"half a second early", 200, 150, 200},
        {"already right", 180, 180, 180},
        {"further off than it may move", 100, 260, 160},
    };
    const std::vector<FrameSpan> run = {{0, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLabels labels = labelsWithChangeAt(c.decided, 400);
        refineChanges(labels, scoresWithChangeAt(c.truth, 400), run, 100);
        // A flipped frame right at the change may take the cut one frame with it.
        EXPECT_NEAR(static_cast<double>(changeOf(labels)), static_cast<double>(c.expected), 1.0);
        EXPECT_EQ(labels.front(), 0);
        EXPECT_EQ(labels.back(), 1);
    }
}

TEST(ChangeRefinement, NeverMovesPastTheNeighbouringChangeOrAcrossAPause)
{
    // Voice 1 answers briefly between two stretches of voice 0, and the answer's true start lies
    // before the previous change: the cut may come up to it but leaves voice 0 its frames.
    std::vector<std::vector<double>> scores(2, std::vector<double>(300, 0.0));
    for (std::size_t f = 0; f < 300; ++f) scores[f >= 100 && f < 160 ? 1 : 0][f] = 1.0;
    FrameLabels labels(300, 0);
    for (std::size_t f = 130; f < 170; ++f) labels[f] = 1;
    labels[60] = kNoSpeech; // a pause splits the recording into two runs
    refineChanges(labels, scores, {{0, 60}, {61, 300}}, 100);
    EXPECT_EQ(labels[60], kNoSpeech);
    std::size_t first = 0;
    std::size_t last = 0;
    for (std::size_t f = 0; f < 300; ++f)
        if (labels[f] == 1) {
            if (!first) first = f;
            last = f;
        }
    EXPECT_EQ(first, 100u);
    EXPECT_EQ(last, 159u);
}

} // namespace
} // namespace orvane::tessaly
