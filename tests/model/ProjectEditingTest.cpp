/*
 * Checks the edits a user lays over an analysed episode, namely renamed, trimmed, deleted and
 * added highlights, corrected and deleted words. The edits build up through with-functions that
 * each return a new edit set, applyEdits combines them with the analysis into the episode shown,
 * and editsThatFit keeps only the edits that still match a re-analysed project. The trimming
 * helper is tested separately: a proposed highlight edge snaps to nearby word times, stays inside
 * the episode and keeps at least a second of highlight.
 */
#include "ProjectEditing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvane {
namespace {

// A 120 s episode: two highlights, camera 1 until 60 s and camera 2 after, and four words between
// 100 s and 102 s.
StudioProject baseEpisode()
{
    StudioProject project;
    project.durationSeconds = 120.0;
    project.hooks = {ViralHookClip(1, "First", 10.0, 40.0, 90, "", "", 2, {1, 2}),
                     ViralHookClip(2, "Second", 50.0, 80.0, 88, "", "", 1, {2})};
    project.cameraSegments = {{"SPEAKER_00", 1, "CAM 1", 0.0, 60.0, 60.0, ""},
                              {"SPEAKER_01", 2, "CAM 2", 60.0, 120.0, 60.0, ""}};
    project.words = {{"so", 100.0, 100.4}, {"the", 100.5, 100.7}, {"margin", 100.8, 101.3}, {"wins.", 101.4, 102.0}};
    return project;
}

TEST(ProjectEditingTest, EditsLayOverTheAnalysis)
{
    const StudioProject base = baseEpisode();
    ProjectEdits edits;
    // Highlight edits refer to a highlight by its rank.
    edits = withRenamedHighlight(edits, 1, "Pricing power");
    edits = withTrimmedHighlight(edits, 1, 12.0, 38.0);
    edits = withDeletedHighlight(edits, 2);
    std::int64_t added = 0;
    // The new highlight starts at the 95 s playhead; its rank goes to the out-parameter, and the
    // call returns no value when no highlight fits.
    edits = *withAddedHighlight(edits, base, 95.0, &added);
    edits = withCorrectedWord(edits, base.words[2], "margins");
    // Keeping an edit for a rank that does not exist causes no error; applyEdits simply finds
    // nothing to change.
    edits = withRenamedHighlight(edits, 9, "gone after a re-analysis"); // no such rank: skipped

    const StudioProject shown = applyEdits(base, edits);
    ASSERT_EQ(shown.hooks.size(), 2u);
    EXPECT_EQ(shown.hooks[0].title, "Pricing power");
    EXPECT_EQ(shown.hooks[0].start, 12.0);
    // The duration follows the trimmed range: 38 - 12 = 26.
    EXPECT_EQ(shown.hooks[0].duration, 26.0);
    EXPECT_EQ(shown.hooks[0].score, 90) << "untouched fields stay";

    // The new rank is 3, above both analysed ranks, even though rank 2 has been deleted.
    EXPECT_EQ(added, 3);
    const ViralHookClip& fresh = shown.hooks[1];
    EXPECT_EQ(fresh.rank, 3);
    // The title gives the start time in minutes and seconds: 95 s becomes 01:35.
    EXPECT_EQ(fresh.title, "New Highlight at 01:35");
    EXPECT_EQ(fresh.start, 95.0);
    EXPECT_EQ(fresh.end, 120.0) << "clamped to the episode";
    // The new highlight's speakers hold the camera on screen at its start, camera 2 from 60 s.
    EXPECT_EQ(fresh.speakers, (std::vector<std::int64_t>{2}));
    // The hook quotes the words inside the new range with their corrections applied, hence
    // "margins", followed by an ellipsis.
    EXPECT_EQ(fresh.hook, "\u201Cso the margins wins.\u2026\u201D");

    EXPECT_EQ(shown.words[2].text, "margins");
    EXPECT_EQ(shown.words[2].start, 100.8);
    EXPECT_EQ(base.words[2].text, "margin") << "the analysis is never changed";

    // Correcting a word back to its own text drops the correction.
    EXPECT_TRUE(withCorrectedWord(edits, base.words[2], "margin").captions.empty());
    // A playhead at the very end still gives a highlight of at least a second, inside the episode.
    const auto atEnd = applyEdits(base, *withAddedHighlight({}, base, 500.0));
    EXPECT_EQ(atEnd.hooks.back().start, 119.0);
    EXPECT_EQ(atEnd.hooks.back().end, 120.0);
    StudioProject tiny = base;
    tiny.durationSeconds = 0.5;
    // An episode of 0.5 s cannot hold a one-second highlight, so nothing is added.
    EXPECT_FALSE(withAddedHighlight({}, tiny, 0.0).has_value());
}

TEST(ProjectEditingTest, ReanalysisKeepsHighlightEditsAndCorrectionsWhoseWordsRemain)
{
    const StudioProject base = baseEpisode();
    ProjectEdits edits = withRenamedHighlight({}, 2, "Kept");
    edits = withCorrectedWord(edits, base.words[0], "So");
    edits = withCorrectedWord(edits, base.words[3], "wins!");

    StudioProject reanalysed = base;
    // A correction matches its word by the word's times, so moving this word's end drops the
    // correction made to it.
    reanalysed.words[3].end = 101.9; // the recogniser moved this word
    const ProjectEdits kept = editsThatFit(edits, reanalysed);
    // The highlight edits are kept because both highlight ranks still exist.
    EXPECT_EQ(kept.highlights, edits.highlights);
    ASSERT_EQ(kept.captions.size(), 1u);
    EXPECT_EQ(kept.captions[0].text, "So");
}

// Deleting words marks them by their times; restoring takes the mark off again; the shown episode
// carries the deleted stretches; a re-analysis keeps the deletions whose words remain.
TEST(ProjectEditingTest, DeletedWordsAreMarkedRestoredAndSurviveReanalysisWhereTheirWordsRemain)
{
    const StudioProject base = baseEpisode();
    const std::vector<TranscriptWord> two{base.words[3], base.words[1]};
    // The words are passed out of time order on purpose, to show that the stored marks end up
    // sorted.
    ProjectEdits edits = withDeletedWords({}, two, true);
    ASSERT_EQ(edits.deletedWords.size(), 2u);
    EXPECT_EQ(edits.deletedWords[0], (DeletedWord{base.words[1].start, base.words[1].end})) << "sorted by time";
    EXPECT_EQ(withDeletedWords(edits, two, true), edits) << "deleting twice changes nothing";
    const StudioProject shown = applyEdits(base, edits);
    ASSERT_EQ(shown.deletedWords.size(), 2u);
    // The shown episode holds the deleted stretches as source ranges with the same start and end.
    EXPECT_EQ(shown.deletedWords[1], (SourceRange{base.words[3].start, base.words[3].end}));
    EXPECT_EQ(shown.words, base.words) << "the words themselves stay, to be shown struck through";

    const std::vector<TranscriptWord> one{base.words[1]};
    // Passing false removes only the marks of the words given, here words[1].
    EXPECT_EQ(withDeletedWords(edits, one, false).deletedWords,
              (std::vector<DeletedWord>{{base.words[3].start, base.words[3].end}}));

    StudioProject reanalysed = base;
    // Word 3's end moves, so its deletion no longer matches and only word 1's deletion survives.
    reanalysed.words[3].end += 0.1;
    EXPECT_EQ(editsThatFit(edits, reanalysed).deletedWords,
              (std::vector<DeletedWord>{{base.words[1].start, base.words[1].end}}));
}

TEST(ProjectEditingTest, TrimSnapsToWordsAndKeepsLimits)
{
    // Arguments are the edge being moved, its proposed time, the other edge of the highlight, the
    // episode length of 120 s and these words.
    const auto words = baseEpisode().words; // starts 100.0 100.5 100.8 101.4; ends 100.4 100.7 101.3 102.0
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        TrimEdge edge;
        double proposed;
        double other;
        double expected;
    };
    // Start edges snap to word starts and end edges to word ends within 0.3 s, picking the
    // nearest, so 100.72 goes to 100.8 (0.08 away) rather than 100.5 (0.22 away). The result is
    // clamped to 0 through 120 and kept a second from the other edge; that second wins over
    // snapping, and a NaN edge goes to 0 or 120.
    const Case cases[] = {
        {"start snaps to a word start", TrimEdge::start, 100.72, 110.0, 100.8},
        {"start beyond snapping stays", TrimEdge::start, 99.5, 110.0, 99.5},
        {"start takes the nearest start", TrimEdge::start, 100.62, 110.0, 100.5},
        {"end snaps to a word end", TrimEdge::end, 101.5, 90.0, 101.3},
        {"end exactly 0.3 away snaps", TrimEdge::end, 102.3, 90.0, 102.0},
        {"end beyond snapping stays", TrimEdge::end, 102.31, 90.0, 102.31},
        {"start never before 0", TrimEdge::start, -5.0, 20.0, 0.0},
        {"end never past the episode", TrimEdge::end, 130.0, 100.0, 120.0},
        {"start keeps one second", TrimEdge::start, 101.0, 101.5, 100.5},
        {"end keeps one second", TrimEdge::end, 100.2, 100.0, 101.0},
        {"the minimum wins over snapping", TrimEdge::end, 100.7, 100.0, 101.0},
        {"end near the episode end keeps a second", TrimEdge::end, 119.5, 119.5, 120.0},
        {"not a number start", TrimEdge::start, nan, 50.0, 0.0},
        {"not a number end", TrimEdge::end, nan, 50.0, 120.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared with a tolerance, as the snapped and clamped values come out of floating-point
        // sums.
        EXPECT_DOUBLE_EQ(trimmedEdge(c.edge, c.proposed, c.other, 120.0, words), c.expected);
    }
}

} // namespace
} // namespace orvane
