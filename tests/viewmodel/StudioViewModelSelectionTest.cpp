/*
 * Checks StudioViewModel's derived selections against small projects built by projectWith or
 * against the default sample. It covers which hook and camera segment are selected and which
 * camera and crop centre are active. It also covers how seek and the select methods clamp and move
 * the players, and which caption phrase is shown at a given playhead. Most tests set a project and
 * a playhead, then read the derived value directly with no event loop.
 */
#include "ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvane {
namespace {

using test::FakeStudio;
using test::hookOf;
using test::segmentOf;
using test::SignalLog;
using Names = std::vector<std::string>;

// Builds a project holding only what a test passes, with a 47-second default duration like the
// sample's. Everything else keeps StudioProject's defaults.
StudioProject projectWith(std::vector<ViralHookClip> hooks, std::vector<CameraSwitchSegment> segments,
                          std::vector<TranscriptWord> words = {}, double durationSeconds = 47.0)
{
    StudioProject project;
    project.title = "Test";
    project.durationSeconds = durationSeconds;
    project.hooks = std::move(hooks);
    project.cameraSegments = std::move(segments);
    project.words = std::move(words);
    return project;
}

TEST(StudioViewModelSelection, SelectedHookMatchesTheRankElseTakesTheFirstInTheList)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    // Listing the hooks out of rank order shows the fallback: an unknown rank picks the first hook
    // in the list, rank 3, not the lowest rank.
    model.setProject(projectWith({hookOf(3, 30, 40), hookOf(1, 0, 10), hookOf(2, 10, 20)}, {}));

    model.setSelectedHookRank(2);
    EXPECT_EQ(model.selectedHook()->rank, 2);
    model.setSelectedHookRank(7);
    EXPECT_EQ(model.selectedHook()->rank, 3);

    model.setProject(projectWith({}, {}));
    EXPECT_FALSE(model.selectedHook().has_value());
}

TEST(StudioViewModelSelection, ActiveSegmentIncludesBothEndsAndFallsBackToTheFirst)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    model.setProject(projectWith({}, {segmentOf(1, 0.0, 11.4), segmentOf(2, 11.4, 21.8),
                                      segmentOf(3, 30.0, 40.0)}));

    // Pairs of playhead and expected camera. A shared boundary such as 11.4 goes to the earlier
    // segment, and both ends count as inside. Times in the 21.8 to 30 gap, past the last segment
    // or negative fall back to the first segment, camera 1.
    const std::vector<std::pair<double, qint64>> cameraAt{
        {0.0, 1}, {11.4, 1}, {11.5, 2}, {21.8, 2}, {25.0, 1}, {40.0, 3}, {50.0, 1}, {-1.0, 1}};
    for (const auto& [t, camera] : cameraAt) {
        SCOPED_TRACE(t);
        model.setPlayheadSeconds(t);
        EXPECT_EQ(model.activeSegment()->camera, camera);
    }

    model.setProject(projectWith({}, {}));
    EXPECT_FALSE(model.activeSegment().has_value());
}

struct CameraCase {
    const char* name;
    std::vector<CameraSwitchSegment> segments;
    bool following;
    std::optional<qint64> lock;
    qint64 camera;
    double cropCenterX;
};

TEST(StudioViewModelSelection, ActiveCameraAndCropCentre)
{
    const std::vector<CameraSwitchSegment> secondCameraSpeaks{segmentOf(2, 0, 47)};
    const std::vector<CameraSwitchSegment> thirdCameraSpeaks{segmentOf(3, 0, 47)};
    // Each row gives segments, speaker following, lock, expected camera and expected crop centre.
    // The crops are 0.34 for camera 1, 0.66 for camera 2 and 0.5 for the others. A lock wins in
    // every row, even on an unused camera. Without following or without segments, camera 1 is
    // used.
    const std::vector<CameraCase> cases{
        {"following speakers", secondCameraSpeaks, true, std::nullopt, 2, 0.66},
        {"wide camera", thirdCameraSpeaks, true, std::nullopt, 3, 0.5},
        {"not following", secondCameraSpeaks, false, std::nullopt, 1, 0.34},
        {"no segments", {}, true, std::nullopt, 1, 0.34},
        {"lock wins while following", secondCameraSpeaks, true, 1, 1, 0.34},
        {"lock wins while not following", thirdCameraSpeaks, false, 2, 2, 0.66},
        {"lock on an unused camera", secondCameraSpeaks, true, 5, 5, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStudio studio;
        StudioViewModel& model = *studio.model;
        model.setProject(projectWith({}, c.segments));
        model.setEnableSortformer(c.following);
        model.setManualCameraOverride(c.lock);
        EXPECT_EQ(model.activeCamera(), c.camera);
        EXPECT_EQ(model.activeCropCenterX(), c.cropCenterX);
    }
}

TEST(StudioViewModelSelection, SeekClampsIntoTheEpisode)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // duration, requested, landed
    const std::vector<std::tuple<double, double, double>> cases{
        {47, -3, 0}, {47, 500, 47}, {47, 12.5, 12.5}, {47, 47, 47}, {0, 0.5, 0.5},
        {0, 2, 1},   {0.4, 0.7, 0.7}, {47, nan, 0},   {47, infinity, 47}, {47, -infinity, 0},
    };
    // The zero and 0.4 durations show the upper bound is at least one second: 2 lands on 1 when
    // the duration is 0, while 0.7 passes with 0.4. NaN lands on 0, and each infinity lands on the
    // nearer end.
    for (const auto& [duration, requested, landed] : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << duration << " seek " << requested);
        FakeStudio studio;
        studio.model->setProject(projectWith({}, {}, {}, duration));
        studio.model->seek(requested);
        EXPECT_EQ(studio.model->playheadSeconds(), landed);
    }
}

TEST(StudioViewModelSelection, SeekMovesBothPlayersToTheNearestSixHundredth)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    const test::VoiceFile voice;
    model.attachPlayer("episode.mp4", voice.path);
    model.togglePlayback();
    studio.clearJournal();
    SignalLog log(model);

    // 10.0004 × 600 = 6000.24 rounds to 6000, so both players seek to exactly 10 while the
    // playhead keeps the requested value. Playback carries on, and only playheadSeconds is
    // announced.
    model.seek(10.0004);
    EXPECT_EQ(model.playheadSeconds(), 10.0004);
    EXPECT_EQ(studio.journal(), (Names{"episode.mp4 seek 10", "voice.wav seek 10"}));
    EXPECT_EQ(studio.video().currentSeconds(), 10.0);
    EXPECT_EQ(log.names, Names{"playheadSeconds"});
    EXPECT_TRUE(model.isPlaying());
    EXPECT_TRUE(studio.video().isPlaying());
}

TEST(StudioViewModelSelection, SelectHookSelectsAndSeeksToItsStart)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    model.attachPlayer("episode.mp4", std::nullopt);
    studio.clearJournal();
    SignalLog log(model);

    // Selecting the second sample hook sets its rank, then seeks the playhead and the player to
    // its start, 11.4, announcing the rank before the playhead.
    model.selectHook(model.project().hooks.at(1));
    EXPECT_EQ(model.selectedHookRank(), 2);
    EXPECT_EQ(model.playheadSeconds(), 11.4);
    EXPECT_EQ(studio.journal(), Names{"episode.mp4 seek 11.4"});
    EXPECT_EQ(log.names, (Names{"selectedHookRank", "playheadSeconds"}));

    // A hook beyond the episode lands on its end.
    model.selectHook(hookOf(9, 80, 90));
    EXPECT_EQ(model.selectedHookRank(), 9);
    EXPECT_EQ(model.playheadSeconds(), 47.0);
}

TEST(StudioViewModelSelection, SelectCameraJumpsIntoItsFirstSegmentWhileFollowing)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    model.setManualCameraOverride(4);
    SignalLog log(model);

    // Following is on by default, so the lock is cleared and the playhead jumps to 11.55, inside a
    // CAM 2 segment. Notifications come in the order lock, playhead, status.
    model.selectCamera(2);
    EXPECT_FALSE(model.manualCameraOverride().has_value());
    EXPECT_DOUBLE_EQ(model.playheadSeconds(), 11.55);
    EXPECT_EQ(model.statusMessage(), QStringLiteral("Switched to CAM 2 · Guest A"));
    EXPECT_EQ(model.activeCamera(), 2);
    EXPECT_EQ(log.names, (Names{"manualCameraOverride", "playheadSeconds", "statusMessage"}));
}

TEST(StudioViewModelSelection, SelectCameraLocksWhenNoSegmentShowsItOrFollowingIsOff)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;

    // No segment shows camera 5, so the choice becomes a lock and the playhead stays at 24.4.
    model.selectCamera(5);
    EXPECT_EQ(model.manualCameraOverride(), 5);
    EXPECT_EQ(model.statusMessage(), QStringLiteral("Locked to CAM 5"));
    EXPECT_EQ(model.playheadSeconds(), 24.4);

    // With following off, even a camera that has segments is locked rather than jumped to.
    model.setEnableSortformer(false);
    SignalLog log(model);
    model.selectCamera(2);
    EXPECT_EQ(model.manualCameraOverride(), 2);
    EXPECT_EQ(model.statusMessage(), QStringLiteral("Locked to CAM 2"));
    EXPECT_EQ(model.playheadSeconds(), 24.4);
    EXPECT_EQ(log.names, (Names{"manualCameraOverride", "statusMessage"}));
}

TEST(StudioViewModelSelection, SelectCameraNearTheEndIsClamped)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    model.setProject(projectWith({}, {segmentOf(1, 0, 46.9), segmentOf(2, 46.9, 47)}));
    // The camera's only segment starts at 46.9, but the playhead lands on 47. The jump target
    // inside the segment therefore reaches past the end and is clamped to it.
    model.selectCamera(2);
    EXPECT_EQ(model.playheadSeconds(), 47.0);
}

struct CaptionCase {
    double t;
    CaptionPhrase phrase;
};

// Seven one-letter words, a to g, with word k spanning k to k + 1 seconds. This gives blocks of
// five, a to e and then f to g.
std::vector<TranscriptWord> sevenWords()
{
    std::vector<TranscriptWord> words;
    const std::string texts = "abcdefg";
    for (std::size_t k = 0; k < texts.size(); ++k) {
        words.push_back({std::string(1, texts[k]), double(k), double(k + 1)});
    }
    return words;
}

TEST(StudioViewModelSelection, CaptionShowsTheWordInItsBlockOfFive)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    model.setProject(projectWith({}, {}, sevenWords(), 10.0));

    // Each phrase is the words before, the current word and the words after, within the current
    // word's block of five. At 2.5 the word is c. At 5.0, where e ends and f begins, e is kept. At
    // 9.0, past the last word, g stays as the most recently begun.
    const std::vector<CaptionCase> cases{
        {2.5, {"a b", "c", "d e"}},
        {5.5, {"", "f", "g"}},
        {5.0, {"a b c d", "e", ""}},
        {0.0, {"", "a", "b c d e"}},
        {9.0, {"f", "g", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        model.setPlayheadSeconds(c.t);
        EXPECT_EQ(model.currentCaptionPhrase(), c.phrase);
    }
}

TEST(StudioViewModelSelection, CaptionInAGapOrBeforeTheFirstWord)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    model.setProject(projectWith({}, {}, {{"a", 0, 1}, {"b", 3, 4}}, 10.0));
    // In the gap at 2.0 the most recently begun word, a, is current, and the next word is shown
    // after it.
    model.setPlayheadSeconds(2.0);
    EXPECT_EQ(model.currentCaptionPhrase(), (CaptionPhrase{"", "a", "b"}));

    model.setProject(projectWith({}, {segmentOf(1, 0, 10, "What was said")},
                                 {{"late", 0.7, 1.2}, {"words", 1.2, 2.0}}, 10.0));
    // Before the first word, the active segment's text stands in as the current line.
    model.setPlayheadSeconds(0.2);
    EXPECT_EQ(model.currentCaptionPhrase(), (CaptionPhrase{"", "What was said", ""}));

    // No words and no segments give an empty phrase.
    model.setProject(projectWith({}, {}, {}, 10.0));
    EXPECT_EQ(model.currentCaptionPhrase(), CaptionPhrase{});
}

TEST(StudioViewModelSelection, CaptionKeepsToTheActiveSegmentsWordsWhenThereAreAny)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    // The second segment starts a new run of words; a silent third segment has none.
    model.setProject(projectWith({}, {segmentOf(1, 0, 2), segmentOf(2, 2, 4), segmentOf(3, 6, 8, "quiet")},
                                 {{"one", 0, 1}, {"two", 1, 2}, {"three", 2, 3}, {"four", 3, 4}}, 10.0));

    // At 3.5 the block starts at segment 2's first word, three, not at the episode's first word.
    model.setPlayheadSeconds(3.5);
    EXPECT_EQ(model.currentCaptionPhrase(), (CaptionPhrase{"three", "four", ""}));

    // No word lies inside the silent segment: every word of the episode is a candidate, and the
    // most recently begun one is shown in the phrase it was said in, as the editor and the burned-in
    // captions show it, not in a block of five counted across the speaker change.
    model.setPlayheadSeconds(7.0);
    EXPECT_EQ(model.currentCaptionPhrase(), (CaptionPhrase{"three", "four", ""}));
}

TEST(StudioViewModelSelection, CaptionOfTheSampleEpisode)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    // 24.4 lies in "cut" (23.8-24.8), the third word of the host's second turn.
    EXPECT_EQ(model.currentCaptionPhrase(), (CaptionPhrase{"Two hours", "cut", "in 42"}));
}

} // namespace
} // namespace orvane
