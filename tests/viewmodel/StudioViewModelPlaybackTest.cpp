/*
 * Drives StudioViewModel's playback through a FakeStudio whose fake players record their calls in
 * a journal. It checks two clocks: the sample clock, which advances the playhead by kTick while no
 * video is attached, and the video observer callback, which sets the playhead once a player is
 * attached. Notifications are read through SignalLog or PlayheadTrail. Playhead updates arrive as
 * queued events, so each test runs the event loop with spinUntil or spinFor before reading
 * results. Later tests cover attaching players, muting between the video and cleaned-voice
 * players, skipping deleted words and teardown.
 */
#include "ViewModelTestSupport.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::FakeStudio;
using test::SignalLog;
using test::spinFor;
using test::spinUntil;
using Names = std::vector<std::string>;

// One sample-clock step in seconds. The attach test also expects it as the observer period given
// to the video player, so both clocks move in thirtieths of a second.
constexpr double kTick = 1.0 / 30.0;

// Every value the playhead takes while the sample clock runs, in order.
struct PlayheadTrail {
    // Connecting with the model as context ties the recording to the model's lifetime. Values are
    // appended in emission order, so index 0 is the first change after the trail is built.
    explicit PlayheadTrail(StudioViewModel& model)
    {
        QObject::connect(&model, &StudioViewModel::playheadSecondsChanged, &model,
                         [this, &model] { values.push_back(model.playheadSeconds()); });
    }
    std::vector<double> values;
};

// One row of the loop table: whether the sample's hooks are kept, the selected rank, the start
// position, and the playhead values expected right after play.
struct SampleLoopCase {
    const char* name;
    bool withHooks;
    qint64 selectedRank;
    double startSeconds;
    std::vector<double> trail; // the first playhead values after pressing play
};

TEST(StudioViewModelPlayback, SampleClockLoopsOverTheSelectedHighlight)
{
    // In every row the clock adds kTick first and wraps only on a later tick, so one value past
    // the loop end is still published. From 33.15 with rank 2, 33.15 + 2/30 ≈ 33.217 appears
    // before the jump to 11.4, which is rank 2's start in the sample. An unknown rank falls back
    // to the first hook, and with no hooks the whole 47-second episode loops back to 0.
    const std::vector<SampleLoopCase> cases{
        {"inside the highlight", true, 2, 24.4, {24.4 + kTick, 24.4 + 2 * kTick}},
        {"reaching the end wraps to the start", true, 2, 33.15,
         {33.15 + kTick, 33.15 + 2 * kTick, 11.4, 11.4 + kTick}},
        {"past the end jumps to the start", true, 2, 40.0, {40.0 + kTick, 11.4, 11.4 + kTick}},
        {"before the highlight runs into it", true, 2, 5.0, {5.0 + kTick, 5.0 + 2 * kTick}},
        {"unknown rank loops over the first", true, 7, 46.95, {46.95 + kTick, 46.95 + 2 * kTick, 0.0}},
        {"no highlights loops over the episode", false, 1, 46.95,
         {46.95 + kTick, 46.95 + 2 * kTick, 0.0, kTick}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStudio studio;
        StudioViewModel& model = *studio.model;
        // Clearing the hooks goes through a full setProject call on an edited local copy of the
        // project.
        if (!c.withHooks) {
            StudioProject project = model.project();
            project.hooks.clear();
            model.setProject(project);
        }
        model.setSelectedHookRank(c.selectedRank);
        model.setPlayheadSeconds(c.startSeconds);
        // The trail is built after the start position is set, so the setup's own playhead change
        // is not recorded.
        PlayheadTrail trail(model);

        model.togglePlayback();
        EXPECT_TRUE(model.isPlaying());
        // Waits for at least as many values as the row expects. More may arrive before the stop,
        // which is why only the leading values are compared.
        ASSERT_TRUE(spinUntil([&] { return trail.values.size() >= c.trail.size(); }));
        model.togglePlayback();

        ASSERT_GE(trail.values.size(), c.trail.size());
        for (std::size_t i = 0; i < c.trail.size(); ++i) {
            EXPECT_NEAR(trail.values[i], c.trail[i], 1e-9) << "value " << i;
        }
    }
}

TEST(StudioViewModelPlayback, TickAddsInPlaceAndAlwaysNotifies)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    SignalLog log(model);

    model.togglePlayback();
    EXPECT_EQ(log.names, Names{"isPlaying"});
    // No tick is applied while the timer's signal is still being delivered: each update is queued.
    EXPECT_EQ(model.playheadSeconds(), 24.4);
    // One tick takes the sample's default playhead, 24.4, to exactly 24.4 + kTick, and is
    // announced as playheadSeconds right after isPlaying.
    ASSERT_TRUE(spinUntil([&] { return log.names.size() >= 2; }));
    EXPECT_EQ(log.names[1], "playheadSeconds");
    EXPECT_EQ(model.playheadSeconds(), 24.4 + kTick);
    model.togglePlayback();
}

TEST(StudioViewModelPlayback, TogglingTwiceStopsTheSampleClock)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    SignalLog log(model);

    model.togglePlayback();
    ASSERT_TRUE(spinUntil([&] { return model.playheadSeconds() > 24.4; }));
    model.togglePlayback();
    EXPECT_FALSE(model.isPlaying());
    const double stoppedAt = model.playheadSeconds();
    // Cleared so the checks below see only what happens after stopping.
    log.names.clear();

    spinFor(200);
    EXPECT_EQ(model.playheadSeconds(), stoppedAt);
    EXPECT_EQ(log.names, Names{});
    // With no player attached the journal stays empty, so the sample clock touched no media.
    EXPECT_TRUE(studio.journal().empty());
}

TEST(StudioViewModelPlayback, ChangingTheHighlightMovesTheLoopFromTheNextTick)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    model.setSelectedHookRank(2);
    model.setPlayheadSeconds(33.15);
    // The trail is connected before the rank-changing slot, so Qt runs it first and each value is
    // recorded before the selection moves to rank 4.
    PlayheadTrail trail(model);
    // Right after the first tick, select 33.2 to 47: the playhead is then before the loop's end.
    QObject::connect(&model, &StudioViewModel::playheadSecondsChanged, &model,
                     [&model] { model.setSelectedHookRank(4); });

    model.togglePlayback();
    ASSERT_TRUE(spinUntil([&] { return trail.values.size() >= 3; }));
    model.togglePlayback();

    // Under rank 2 the third value would have wrapped to 11.4, as in the loop table. With rank 4
    // selected the playhead keeps counting up.
    EXPECT_NEAR(trail.values[1], 33.15 + 2 * kTick, 1e-9);
    EXPECT_NEAR(trail.values[2], 33.15 + 3 * kTick, 1e-9);
}

TEST(StudioViewModelPlayback, AttachingAVideoStopsTheSampleClock)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    model.togglePlayback();
    ASSERT_TRUE(spinUntil([&] { return model.playheadSeconds() > 24.4; }));
    SignalLog log(model);

    // Attaching while the sample clock runs stops it first. isPlaying is announced before the new
    // output and player, and the new video player is left paused.
    model.attachPlayer("episode.mp4", std::nullopt);
    EXPECT_FALSE(model.isPlaying());
    EXPECT_FALSE(studio.video().isPlaying());
    EXPECT_EQ(log.names, (Names{"isPlaying", "videoOutput", "player"}));

    // Ticks queued before the attach and any later timer firing leave the playhead alone.
    const double attachedAt = model.playheadSeconds();
    spinFor(200);
    EXPECT_EQ(model.playheadSeconds(), attachedAt);

    // Pressing play now runs the video alone.
    model.togglePlayback();
    // With a video attached, play starts that player instead of the sample clock. The playhead
    // then moves only when the fake player fires its observers.
    spinFor(100);
    EXPECT_EQ(model.playheadSeconds(), attachedAt);
    studio.video().setCurrentSeconds(30.0);
    studio.video().fireObservers();
    ASSERT_TRUE(spinUntil([&] { return model.playheadSeconds() == 30.0; }));
}

TEST(StudioViewModelPlayback, AttachMakesAPausedVideoPlayerWithATapAndACallback)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    model.attachPlayer("episode.mp4", std::nullopt);

    // The fake factory keeps every player and tap it hands out, so index 0 identifies what this
    // first attach created.
    EXPECT_EQ(model.player(), studio.players->videoPlayers.at(0).get());
    EXPECT_EQ(model.videoOutput(), studio.players->taps.at(0).get());
    EXPECT_EQ(model.cleanAudioPlayer(), nullptr);
    // The video is unmuted because no voice player exists to take over the sound, and the observer
    // is registered with a kTick period.
    EXPECT_EQ(studio.journal(), (Names{"episode.mp4 mute 0", "episode.mp4 observe"}));
    EXPECT_DOUBLE_EQ(studio.video().lastObserverPeriod(), kTick);
    // Attaching does not seek the new player to the playhead.
    EXPECT_EQ(model.playheadSeconds(), 24.4);
}

// Without a sound device the studio says so once, when something first plays, and still plays.
TEST(StudioViewModelPlayback, SilentPlaybackIsSaidOnceOnTheStatusLine)
{
    // Runs with and without a sound device. Four presses play and pause twice, yet the
    // missing-device message is set only once and then stays.
    for (const bool soundOutput : {true, false}) {
        FakeStudio studio;
        studio.players->soundOutput = soundOutput;
        StudioViewModel& model = *studio.model;
        model.attachPlayer("episode.mp4", std::nullopt);
        EXPECT_FALSE(model.statusMessage());
        int said = 0;
        QObject::connect(&model, &StudioViewModel::statusMessageChanged, &model, [&said] { ++said; });
        for (int press = 0; press < 4; ++press) model.togglePlayback();
        EXPECT_EQ(said, soundOutput ? 0 : 1);
        EXPECT_EQ(model.statusMessage(), soundOutput ? std::nullopt
                                                     : std::optional(QStringLiteral("No sound output found: playback is silent")));
    }
}

TEST(StudioViewModelPlayback, TheVideoCallbackSetsThePlayheadOneQueuedUpdateAtATime)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    model.attachPlayer("episode.mp4", std::nullopt);
    PlayheadTrail trail(model);

    // Observers fire synchronously but each update is posted. Two firings leave nothing recorded
    // until the loop runs, and then both arrive in order.
    studio.video().setCurrentSeconds(3.0);
    studio.video().fireObservers();
    studio.video().setCurrentSeconds(3.5);
    studio.video().fireObservers();
    EXPECT_TRUE(trail.values.empty());

    ASSERT_TRUE(spinUntil([&] { return trail.values.size() >= 2; }));
    EXPECT_EQ(trail.values, (std::vector<double>{3.0, 3.5}));

    // The same time again is an ordinary assignment: nothing changes, nothing is sent.
    studio.video().fireObservers();
    spinFor(50);
    EXPECT_EQ(trail.values.size(), 2u);
}

// While playing, the preview jumps over a deleted word; paused, the playhead may rest inside one.
TEST(StudioViewModelPlayback, PlaybackSkipsDeletedWords)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    StudioProject episode = model.project();
    episode.deletedWords = {{3.0, 3.4}};
    model.setProject(episode);
    model.attachPlayer("episode.mp4", std::nullopt);
    PlayheadTrail trail(model);

    // Paused, a time inside the deleted span 3.0 to 3.4 is taken as is.
    studio.video().setCurrentSeconds(3.1);
    studio.video().fireObservers();
    ASSERT_TRUE(spinUntil([&] { return trail.values.size() >= 1; }));
    EXPECT_EQ(model.playheadSeconds(), 3.1) << "paused";

    model.togglePlayback();
    ASSERT_TRUE(model.isPlaying());
    // Playing, 3.2 falls inside the span, so the playhead and the player both move to the span's
    // end, 3.4.
    studio.video().setCurrentSeconds(3.2);
    studio.video().fireObservers();
    ASSERT_TRUE(spinUntil([&] { return model.playheadSeconds() == 3.4; }));
    EXPECT_EQ(studio.video().currentSeconds(), 3.4) << "the player was moved past the word";
}

TEST(StudioViewModelPlayback, ASecondVideoRemovesTheFirstCallbackBeforeRegisteringItsOwn)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    model.attachPlayer("first.mp4", std::nullopt);
    // An update the first player queued just before the swap arrives after it.
    studio.video(0).setCurrentSeconds(5.0);
    studio.video(0).fireObservers();
    studio.clearJournal();

    model.attachPlayer("second.mp4", std::nullopt);
    // The old callback is removed before the new player is muted and observed, leaving exactly one
    // observer, on the new player.
    EXPECT_EQ(studio.journal(), (Names{"first.mp4 unobserve", "second.mp4 mute 0", "second.mp4 observe"}));
    EXPECT_EQ(studio.video(0).observerCount(), 0u);
    EXPECT_EQ(studio.video(1).observerCount(), 1u);
    EXPECT_EQ(model.player(), studio.players->videoPlayers.at(1).get());
    // The old player is released, not paused.
    EXPECT_EQ(studio.players->videoPlayers.at(0).use_count(), 1);

    // The 5.0 queued by the first player is dropped when it arrives, so the playhead keeps the
    // sample's 24.4.
    spinFor(50);
    EXPECT_EQ(model.playheadSeconds(), 24.4);

    studio.video(1).setCurrentSeconds(8.0);
    studio.video(1).fireObservers();
    ASSERT_TRUE(spinUntil([&] { return model.playheadSeconds() == 8.0; }));
}

TEST(StudioViewModelPlayback, CleanedVoicePlayerOnlyForAnExistingFile)
{
    // VoiceFile's path is an existing file, the condition under which attachPlayer builds a
    // cleaned-voice player. The second attach points at a missing sibling instead.
    const test::VoiceFile voice;
    const auto& voiceFile = voice.path;

    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    model.attachPlayer("episode.mp4", voiceFile);
    ASSERT_NE(model.cleanAudioPlayer(), nullptr);
    EXPECT_EQ(model.cleanAudioPlayer(), studio.players->audioPlayers.at(0).get());

    SignalLog log(model);
    model.attachPlayer("episode.mp4", voiceFile.parent_path() / "missing.wav");
    EXPECT_EQ(model.cleanAudioPlayer(), nullptr);
    EXPECT_EQ(studio.players->audioPlayers.size(), 1u);
    // The missing file creates no audio player. cleanAudioPlayer is cleared with its own
    // notification, and the new video stays unmuted because nothing else can be heard.
    EXPECT_EQ(log.names, (Names{"videoOutput", "player", "cleanAudioPlayer"}));
    EXPECT_FALSE(studio.video(1).isMuted());
}

struct RoutingCase {
    AudioAuditMode mode;
    bool cleanup;
    bool voicePlayer;
    bool videoMuted;
};

TEST(StudioViewModelPlayback, ExactlyOnePlayerIsHeard)
{
    // Columns are audio mode, voice cleanup, voice player present and expected video mute. Only
    // studioClean with cleanup on and a voice player mutes the video, and the voice, when present,
    // is set the opposite way in every row.
    const std::vector<RoutingCase> cases{
        {AudioAuditMode::studioClean, true, true, true},
        {AudioAuditMode::original, true, true, false},
        {AudioAuditMode::studioClean, false, true, false},
        {AudioAuditMode::original, false, true, false},
        {AudioAuditMode::studioClean, true, false, false},
        {AudioAuditMode::original, true, false, false},
        {AudioAuditMode::studioClean, false, false, false},
        {AudioAuditMode::original, false, false, false},
    };
    const test::VoiceFile voice;
    const auto& voiceFile = voice.path;

    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << label(c.mode) << ", cleanup " << c.cleanup
                                        << ", voice player " << c.voicePlayer);
        FakeStudio studio;
        StudioViewModel& model = *studio.model;
        // Set before and after attaching: routing must hold either way.
        model.setEnableDeepFilterNet(c.cleanup);
        model.setAudioMode(c.mode);
        model.attachPlayer("episode.mp4", c.voicePlayer ? std::optional(voiceFile) : std::nullopt);
        EXPECT_EQ(studio.video().isMuted(), c.videoMuted);
        if (c.voicePlayer) {
            EXPECT_EQ(studio.voice().isMuted(), !c.videoMuted);
        }

        // A second studio applies the same settings after attaching, to show routing is recomputed
        // when they change and not only at attach time.
        FakeStudio later;
        later.model->attachPlayer("episode.mp4", c.voicePlayer ? std::optional(voiceFile) : std::nullopt);
        later.model->setEnableDeepFilterNet(c.cleanup);
        later.model->setAudioMode(c.mode);
        EXPECT_EQ(later.video().isMuted(), c.videoMuted);
        if (c.voicePlayer) {
            EXPECT_EQ(later.voice().isMuted(), !c.videoMuted);
        }
    }
}

TEST(StudioViewModelPlayback, PlayRealignsTheVoiceThenStartsBothPlayers)
{
    const test::VoiceFile voice;
    const auto& voiceFile = voice.path;
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    model.attachPlayer("episode.mp4", voiceFile);
    studio.clearJournal();
    SignalLog log(model);

    model.togglePlayback();
    EXPECT_TRUE(model.isPlaying());
    // Play first routes the sound, then seeks only the voice to the playhead, 24.4, then starts
    // the video before the voice. Pausing follows the same player order without seeking.
    EXPECT_EQ(studio.journal(), (Names{"episode.mp4 mute 1", "voice.wav mute 0", "voice.wav seek 24.4",
                                       "episode.mp4 play", "voice.wav play"}));
    EXPECT_EQ(log.names, Names{"isPlaying"});

    studio.clearJournal();
    model.togglePlayback();
    EXPECT_FALSE(model.isPlaying());
    EXPECT_EQ(studio.journal(), (Names{"episode.mp4 pause", "voice.wav pause"}));
    EXPECT_EQ(log.names, (Names{"isPlaying", "isPlaying"}));
}

TEST(StudioViewModelPlayback, ClocksDoNothingOnceTheViewModelIsGone)
{
    FakeStudio studio;
    studio.model->togglePlayback();
    ASSERT_TRUE(spinUntil([&] { return studio.model->playheadSeconds() > 24.4; }));
    // Destroying the view model mid-playback must leave no later sample-clock tick that reaches
    // it.
    studio.model.reset();
    spinFor(100);

    FakeStudio media;
    media.model->attachPlayer("episode.mp4", std::nullopt);
    media.video().setCurrentSeconds(2.0);
    media.video().fireObservers();
    // Copying the shared pointer keeps the fake player alive after the model is reset.
    auto keptPlayer = media.players->videoPlayers.at(0);
    media.model.reset();
    spinFor(50);
    // The callback outlived the view model; calling it again is harmless.
    keptPlayer->fireObservers();
    spinFor(50);
    // Destroying the view model does not unregister its callback, so the observer is still
    // counted.
    EXPECT_EQ(keptPlayer->observerCount(), 1u);
}

} // namespace
} // namespace orvane
