/*
 * Checks StudioViewModel's starting state and how each setter notifies. Plain properties signal
 * only on a change, optional values compare presence as well as content, and setProject signals
 * even for an equal project. RoutedStudio attaches a video and a cleaned voice, so the mute calls
 * made by the audio-mode and voice-cleanup setters show up in the journal, including reroutes that
 * happen when no value changes. The last test covers how turning speaker following on clears a
 * manual camera lock.
 */
#include "ViewModelTestSupport.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::FakeStudio;
using test::SignalLog;
using Names = std::vector<std::string>;

TEST(StudioViewModelState, StartsWithTheSampleAndDefaultChoices)
{
    FakeStudio studio;
    const StudioViewModel& model = *studio.model;

    // A new studio holds the sample project, with hook rank 1 selected, the playhead at 24.4 and
    // no players created.
    EXPECT_EQ(model.project(), StudioProject::livingSample());
    EXPECT_EQ(model.selectedHookRank(), 1);
    EXPECT_EQ(model.cropMode(), CropFramingMode::single916);
    EXPECT_EQ(model.audioMode(), AudioAuditMode::studioClean);
    EXPECT_TRUE(model.enableDeepFilterNet());
    EXPECT_TRUE(model.enableSortformer());
    EXPECT_FALSE(model.manualCameraOverride().has_value());
    EXPECT_TRUE(model.enableMetalFaceTrack());
    EXPECT_TRUE(model.enableBroadcastCaptions());
    EXPECT_FALSE(model.isPlaying());
    EXPECT_EQ(model.playheadSeconds(), 24.4);
    EXPECT_FALSE(model.statusMessage().has_value());
    EXPECT_FALSE(model.isProcessing());
    EXPECT_FALSE(model.showSupportSheet());
    EXPECT_FALSE(model.showDetailsSheet());
    EXPECT_FALSE(model.isHeadlessSnapshot());
    EXPECT_EQ(model.player(), nullptr);
    EXPECT_EQ(model.cleanAudioPlayer(), nullptr);
    EXPECT_EQ(model.videoOutput(), nullptr);
    EXPECT_TRUE(studio.players->videoPlayers.empty());
}

struct PlainWrite {
    const char* property;
    std::function<void(StudioViewModel&)> write;
};

// Properties without side effects: a new value notifies that property alone, the same value again
// notifies nothing and still holds.
TEST(StudioViewModelState, EachPlainPropertyNotifiesOnlyItselfAndOnlyOnChange)
{
    // Each write is made twice on a new studio: the first must notify only the named property, the
    // second nothing. setAnalysisStage is listed under analysisProgress because that is the
    // notification it is expected to send.
    const std::vector<PlainWrite> writes{
        {"selectedHookRank", [](StudioViewModel& m) { m.setSelectedHookRank(3); }},
        {"cropMode", [](StudioViewModel& m) { m.setCropMode(CropFramingMode::wide); }},
        {"manualCameraOverride", [](StudioViewModel& m) { m.setManualCameraOverride(4); }},
        {"enableMetalFaceTrack", [](StudioViewModel& m) { m.setEnableMetalFaceTrack(false); }},
        {"enableBroadcastCaptions", [](StudioViewModel& m) { m.setEnableBroadcastCaptions(false); }},
        {"isPlaying", [](StudioViewModel& m) { m.setIsPlaying(true); }},
        {"playheadSeconds", [](StudioViewModel& m) { m.setPlayheadSeconds(3.25); }},
        {"statusMessage", [](StudioViewModel& m) { m.setStatusMessage(QStringLiteral("Hello")); }},
        {"isProcessing", [](StudioViewModel& m) { m.setIsProcessing(true); }},
        {"showSupportSheet", [](StudioViewModel& m) { m.setShowSupportSheet(true); }},
        {"showDetailsSheet", [](StudioViewModel& m) { m.setShowDetailsSheet(true); }},
        {"isHeadlessSnapshot", [](StudioViewModel& m) { m.setIsHeadlessSnapshot(true); }},
        {"exportProgress", [](StudioViewModel& m) { m.setExportProgress(0.5); }},
        {"analysisProgress", [](StudioViewModel& m) { m.setAnalysisProgress(0.25); }},
        {"analysisProgress", [](StudioViewModel& m) { m.setAnalysisStage(QStringLiteral("Diarizing")); }},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.property);
        FakeStudio studio;
        SignalLog log(*studio.model);
        write.write(*studio.model);
        EXPECT_EQ(log.names, Names{write.property});
        log.names.clear();
        write.write(*studio.model);
        EXPECT_EQ(log.names, Names{});
    }
}

TEST(StudioViewModelState, OptionalValuesCompareWithTheirPresence)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    SignalLog log(model);

    // An empty string counts as a present message. The first call notifies because there was no
    // message before, the second does not, and nullopt notifies again. The camera lock follows the
    // same rule.
    model.setStatusMessage(QString());
    model.setStatusMessage(QString());
    model.setStatusMessage(std::nullopt);
    model.setManualCameraOverride(1);
    model.setManualCameraOverride(std::nullopt);
    model.setManualCameraOverride(std::nullopt);
    EXPECT_EQ(log.names, (Names{"statusMessage", "statusMessage", "manualCameraOverride",
                                "manualCameraOverride"}));
}

TEST(StudioViewModelState, AnIdenticalProjectStillNotifies)
{
    FakeStudio studio;
    SignalLog log(*studio.model);
    // Unlike the plain properties, setProject notifies even when the new project equals the
    // current one.
    studio.model->setProject(studio.model->project());
    EXPECT_EQ(log.names, Names{"project"});
}

// A view model with a video and a cleaned voice track, so routing shows up in the journal.
struct RoutedStudio : FakeStudio {
    test::VoiceFile voiceFile;

    RoutedStudio()
    {
        // The journal is cleared after attaching, so each test sees only the mute calls it causes.
        model->attachPlayer("episode.mp4", voiceFile.path);
        clearJournal();
    }
};

TEST(StudioViewModelState, AudioModeReroutesOnEveryAssignment)
{
    RoutedStudio studio;
    SignalLog log(*studio.model);

    // Assigning the current mode notifies nothing but still reroutes the sound: the video is muted
    // and the voice heard.
    studio.model->setAudioMode(AudioAuditMode::studioClean);
    EXPECT_EQ(log.names, Names{});
    EXPECT_EQ(studio.journal(), (Names{"episode.mp4 mute 1", "voice.wav mute 0"}));

    studio.clearJournal();
    studio.model->setAudioMode(AudioAuditMode::original);
    EXPECT_EQ(log.names, Names{"audioMode"});
    EXPECT_EQ(studio.journal(), (Names{"episode.mp4 mute 0", "voice.wav mute 1"}));
}

TEST(StudioViewModelState, VoiceCleanupForcesTheAudioModeAndReroutesTwice)
{
    RoutedStudio studio;
    StudioViewModel& model = *studio.model;
    SignalLog log(model);

    // Turning cleanup off forces original mode. Each of the two property changes reroutes, so the
    // mute pair appears twice.
    model.setEnableDeepFilterNet(false);
    EXPECT_EQ(model.audioMode(), AudioAuditMode::original);
    EXPECT_EQ(log.names, (Names{"enableDeepFilterNet", "audioMode"}));
    EXPECT_EQ(studio.journal(), (Names{"episode.mp4 mute 0", "voice.wav mute 1", "episode.mp4 mute 0",
                                       "voice.wav mute 1"}));

    // The user's choice in between does not survive turning cleanup back on.
    model.setAudioMode(AudioAuditMode::studioClean);
    model.setEnableDeepFilterNet(true);
    model.setAudioMode(AudioAuditMode::original);
    log.names.clear();
    studio.clearJournal();

    // Cleanup is already on, so only audioMode notifies as it is forced back to studioClean, yet
    // both setters still reroute.
    model.setEnableDeepFilterNet(true);
    EXPECT_EQ(model.audioMode(), AudioAuditMode::studioClean);
    EXPECT_EQ(log.names, Names{"audioMode"});
    EXPECT_EQ(studio.journal(), (Names{"episode.mp4 mute 1", "voice.wav mute 0", "episode.mp4 mute 1",
                                       "voice.wav mute 0"}));
}

TEST(StudioViewModelState, StudioCleanWithCleanupOffKeepsTheModeButPlaysTheRecording)
{
    RoutedStudio studio;
    StudioViewModel& model = *studio.model;
    model.setEnableDeepFilterNet(false);
    // The mode stays studioClean, but with cleanup off the routing plays the video's recorded
    // sound and mutes the voice.
    model.setAudioMode(AudioAuditMode::studioClean);

    EXPECT_EQ(model.audioMode(), AudioAuditMode::studioClean);
    EXPECT_FALSE(studio.video().isMuted());
    EXPECT_TRUE(studio.voice().isMuted());
}

TEST(StudioViewModelState, TurningSpeakerFollowingOnClearsTheLockEvenWhenAlreadyOn)
{
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    model.setManualCameraOverride(3);
    SignalLog log(model);

    // Following is already on, so only the lock is cleared and notified.
    model.setEnableSortformer(true);
    EXPECT_FALSE(model.manualCameraOverride().has_value());
    EXPECT_EQ(log.names, Names{"manualCameraOverride"});

    model.setManualCameraOverride(3);
    log.names.clear();
    // Turning following off leaves the lock in place.
    model.setEnableSortformer(false);
    EXPECT_EQ(model.manualCameraOverride(), 3);
    EXPECT_EQ(log.names, Names{"enableSortformer"});

    log.names.clear();
    model.setEnableSortformer(true);
    EXPECT_EQ(log.names, (Names{"enableSortformer", "manualCameraOverride"}));
}

} // namespace
} // namespace orvane
