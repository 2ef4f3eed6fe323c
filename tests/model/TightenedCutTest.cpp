/*
 * Drives planTightenedCut with small transcripts and camera segments. Each case checks which
 * source ranges are kept and how many pauses, fillers and deleted words are counted. Further tests
 * cover the TightenedCut queries built on those pieces: removed and tightened length, the two-way
 * time map and the summary text. Each table case starts from a default TightenSettings and changes
 * only what its adjust callback sets.
 */
#include "TightenedCut.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvane {
namespace {

TranscriptWord word(const char* text, double start, double end) { return TranscriptWord{text, start, end}; }

// Every segment sits on camera 1 labelled 'CAM 1', with its length given as end − start. Only the
// speaker and the times vary between cases.
CameraSwitchSegment segment(const char* speaker, double start, double end)
{
    return CameraSwitchSegment{speaker, 1, "CAM 1", start, end, end - start, ""};
}

struct CutCase {
    const char* what;
    double clipStart;
    double clipEnd;
    std::vector<TranscriptWord> words;
    std::vector<CameraSwitchSegment> segments;
    // Applied to a default TightenSettings before planning, so each case states only what it
    // changes.
    std::function<void(TightenSettings&)> adjust;
    std::vector<SourceRange> pieces;
    std::size_t pauses;
    std::size_t fillers;
    std::size_t deleted;
};

TEST(TightenedCut, PiecesForPausesFillersDeletionsAndOverlaps)
{
    const auto none = [](TightenSettings&) {};
    // Worked first case with default settings: the 1.5 s pause from 0.5 to 2.0 keeps 0.25 s split
    // evenly. The pieces therefore end at 0.5 + 0.125 = 0.625 and resume at 2.0 − 0.125 = 1.875,
    // removing 1.25 s. In the overlap case the speakers share 1 to 2 s. The pause after 'so' is
    // trimmed only up to 1.0, keeping up to 0.3 + 0.125 = 0.425. The pause before 'yes' is trimmed
    // only from 2.0, resuming at 2.6 − 0.125 = 2.475.
    const CutCase cases[] = {
        {"a long pause between words keeps a quarter second, half on each side", 0, 2.5,
         {word("so", 0, 0.5), word("yes", 2.0, 2.5)}, {}, none, {{0, 0.625}, {1.875, 2.5}}, 1, 0, 0},
        {"a pause under the threshold stays", 0, 1.5, {word("so", 0, 0.5), word("yes", 1.0, 1.5)}, {}, none,
         {{0, 1.5}}, 0, 0, 0},
        {"a long pause at the clip's start keeps a quarter second before the first word", 0, 3,
         {word("so", 1.5, 2.0), word("yes", 2.1, 3.0)}, {}, none, {{1.25, 3.0}}, 1, 0, 0},
        {"a long pause at the clip's end keeps a quarter second after the last word", 0, 3,
         {word("so", 0, 0.5), word("yes", 0.6, 1.0)}, {}, none, {{0, 1.25}}, 1, 0, 0},
        {"a filler as the first word goes with the silence before it", 0, 3,
         {word("Um,", 0.1, 0.4), word("so", 0.5, 1.0), word("yes", 1.05, 3.0)}, {}, none, {{0.4, 3.0}}, 0, 1, 0},
        {"a filler as the last word goes with the silence after it", 0, 2,
         {word("yes", 0, 1.0), word("uh.", 1.2, 1.5)}, {}, none, {{0, 1.2}}, 0, 1, 0},
        {"two fillers in a row go in one cut", 0, 2,
         {word("so", 0, 0.5), word("um", 0.6, 0.9), word("UH", 1.0, 1.3), word("yes", 1.4, 2.0)}, {}, none,
         {{0, 0.6}, {1.3, 2.0}}, 0, 2, 0},
        {"a filler touching both neighbours is cut exactly at their edges", 0, 1.2,
         {word("so", 0, 0.5), word("hmm", 0.5, 0.8), word("yes", 0.8, 1.2)}, {}, none, {{0, 0.5}, {0.8, 1.2}}, 0,
         1, 0},
        {"a pause shorter than the crossfade is never cut", 0, 1.0, {word("so", 0, 0.5), word("yes", 0.505, 1.0)},
         {},
         [](TightenSettings& s) {
             // A tiny threshold with no kept pause would otherwise remove the 0.005 s gap
             // outright. The expected whole clip shows that such a short gap is left alone.
             s.longPauseSeconds = 0.001;
             s.keptPauseSeconds = 0.0;
         },
         {{0, 1.0}}, 0, 0, 0},
        {"a word that only sounds like a filler stays", 0, 1.0, {word("umbrella", 0, 0.5), word("err", 0.55, 1.0)},
         {}, none, {{0, 1.0}}, 0, 0, 0},
        {"a filler crossing the clip's start is not cut", 0, 1.0, {word("um", -0.2, 0.3), word("yes", 0.4, 1.0)}, {},
         none, {{0, 1.0}}, 0, 0, 0},
        {"where two speakers overlap, neither the filler nor the pause there is cut", 0, 3,
         {word("so", 0, 0.3), word("um", 1.2, 1.4), word("yes", 2.6, 3.0)},
         {segment("A", 0, 2), segment("B", 1, 3)}, none, {{0, 0.425}, {1.0, 2.0}, {2.475, 3.0}}, 2, 0, 0},
        {"crosstalk is never cut", 0, 3, {word("so", 0, 0.3), word("um", 1.2, 1.4), word("yes", 2.6, 3.0)},
         {segment("A", 0, 3), segment("CROSSTALK", 0.2, 2.8)}, none, {{0, 3}}, 0, 0, 0},
        {"a deleted word goes with the pause it leaves, also with tightening off", 0, 2.5,
         {word("a", 0, 0.5), word("b", 0.6, 1.0), word("um", 1.1, 1.5), word("c", 2.4, 2.5)}, {},
         [](TightenSettings& s) {
             // With tightening off, the long pause and 'um' stay. Only deleted index 1, the word
             // 'b' from 0.6 to 1.0, goes, leaving pieces 0–0.6 and 1.0–2.5.
             s.tighten = false;
             s.deleted.wordIndices = {1};
         },
         {{0, 0.6}, {1.0, 2.5}}, 0, 0, 1},
        {"a deleted time range removes the words whose middle it holds", 0, 1.5,
         {word("a", 0, 0.5), word("b", 0.6, 1.0), word("c", 1.1, 1.5)}, {},
         [](TightenSettings& s) { s.deleted.ranges = {{0.75, 0.9}}; }, {{0, 0.6}, {1.0, 1.5}}, 0, 0, 1},
        {"tightening off and nothing deleted keeps the clip whole", 0, 5,
         {word("um", 0.1, 0.3), word("so", 2.0, 2.5), word("uh", 4.0, 4.2)}, {},
         [](TightenSettings& s) { s.tighten = false; }, {{0, 5}}, 0, 0, 0},
        {"an edited filler list replaces the default", 0, 1.5,
         {word("a", 0, 0.5), word("like", 0.6, 1.0), word("um", 1.1, 1.5)}, {},
         [](TightenSettings& s) { s.fillerWords = {"Like"}; }, {{0, 0.6}, {1.0, 1.5}}, 0, 1, 0},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        TightenSettings settings;
        c.adjust(settings);
        const TightenedCut cut = planTightenedCut(c.clipStart, c.clipEnd, c.words, c.segments, settings);
        // ASSERT stops the case on a count mismatch, so the indexed comparisons below never read
        // past either list.
        ASSERT_EQ(cut.pieces.size(), c.pieces.size());
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            EXPECT_NEAR(cut.pieces[i].start, c.pieces[i].start, 1e-9) << "piece " << i;
            EXPECT_NEAR(cut.pieces[i].end, c.pieces[i].end, 1e-9) << "piece " << i;
        }
        // The expected removal is derived from the expected pieces rather than stated per case, so
        // each row only has to list its pieces.
        double kept = 0.0;
        for (const SourceRange& piece : c.pieces) {
            kept += piece.length();
        }
        EXPECT_NEAR(cut.removedSeconds(), c.clipEnd - c.clipStart - kept, 1e-9);
        // One piece trimmed at an edge is a cut too.
        EXPECT_EQ(cut.cutsAnything(), kept < c.clipEnd - c.clipStart - 1e-9);
        EXPECT_EQ(cut.pausesShortened, c.pauses);
        EXPECT_EQ(cut.fillersRemoved, c.fillers);
        EXPECT_EQ(cut.deletedWordsRemoved, c.deleted);
        // Every word is either wholly kept or wholly removed: no cut falls inside one (the clip's own
        // edges are where the user put them).
        for (const TranscriptWord& w : c.words) {
            for (const SourceRange& piece : cut.pieces) {
                for (const double edge : {piece.start, piece.end}) {
                    // Edges on the clip's own start or end are skipped. A word crossing them, such
                    // as 'um' starting at −0.2, is cut by the clip, not by the plan.
                    if (edge == c.clipStart || edge == c.clipEnd) {
                        continue;
                    }
                    // The 1e-9 margins let a piece edge sit exactly on a word boundary, as with
                    // the filler that touches both its neighbours.
                    EXPECT_FALSE(edge > w.start + 1e-9 && edge < w.end - 1e-9) << w.text << " cut at " << edge;
                }
            }
        }
    }
}

TEST(TightenedCut, TimeMapRunsBothWaysAndClampsRemovedStretches)
{
    const std::vector<TranscriptWord> words{word("so", 10.0, 10.5), word("yes", 12.0, 12.5)};
    // The 1.5 s pause from 10.5 to 12.0 keeps 0.25 s. That gives pieces 10–10.625 and 11.875–12.5,
    // 0.625 s each.
    const TightenedCut cut = planTightenedCut(10.0, 12.5, words, {}, TightenSettings{});
    ASSERT_EQ(cut.pieces.size(), 2u);
    EXPECT_NEAR(cut.tightenedSeconds(), 1.25, 1e-9);
    EXPECT_NEAR(cut.removedSeconds(), 1.25, 1e-9);
    EXPECT_NEAR(cut.tightenedTime(10.3), 0.3, 1e-9);
    // 11.0 lies in the removed stretch 10.625–11.875, so it maps to the tightened time at which
    // the second piece starts.
    EXPECT_NEAR(cut.tightenedTime(11.0), 0.625, 1e-9); // removed: where the next piece begins
    // 12.0 is 0.125 s into the second piece: 0.625 + 0.125 = 0.75.
    EXPECT_NEAR(cut.tightenedTime(12.0), 0.75, 1e-9);
    // Times before the clip clamp to 0, and times after it clamp to the tightened length.
    EXPECT_NEAR(cut.tightenedTime(9.0), 0.0, 1e-9);
    EXPECT_NEAR(cut.tightenedTime(20.0), 1.25, 1e-9);
    // sourceTime must invert tightenedTime on kept time, including both ends of the tightened
    // timeline.
    for (const double t : {0.0, 0.3, 0.7, 1.0, 1.25}) {
        EXPECT_NEAR(cut.tightenedTime(cut.sourceTime(t)), t, 1e-9) << t;
    }
    EXPECT_NEAR(cut.sourceTime(0.75), 12.0, 1e-9);
}

TEST(TightenedCut, SummaryNamesWhatWasRemoved)
{
    TightenedCut cut;
    cut.clip = {0, 40};
    // The pieces keep 10 + 20 + 3.8 = 33.8 s of a 40 s clip, so 6.2 s are removed. The counts are
    // set by hand and not derived from the pieces.
    cut.pieces = {{0, 10}, {12, 32.0}, {36.2, 40}};
    cut.pausesShortened = 14;
    cut.fillersRemoved = 9;
    EXPECT_EQ(tightenedCutSummary(cut), "Removed 14 pauses and 9 filler words (6.2 s)");
    cut.pausesShortened = 1;
    cut.fillersRemoved = 1;
    cut.deletedWordsRemoved = 3;
    // With three kinds, the first two are joined by a comma and the last by 'and'. A count of 1
    // takes the singular noun.
    EXPECT_EQ(tightenedCutSummary(cut), "Removed 1 pause, 1 filler word and 3 deleted words (6.2 s)");
}

} // namespace
} // namespace orvane
