/*
 * Helpers shared by the view model tests. SignalLog records each property-change notification by
 * name. spinUntil and spinFor pump the Qt event loop so that timers and queued work can run.
 * FakeStudio builds a StudioViewModel whose media players come from a FakeMediaPlayerFactory, so
 * tests can inspect each player and a shared journal. Small builders make hooks, camera segments
 * and a voice file that only needs to exist. Pumping events needs a QCoreApplication.
 */
#pragma once

#include "FakeMediaPlayerFactory.h"
#include "StudioViewModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvane::test {

// Every notification of a view model, by property name, in the order sent.
class SignalLog {
public:
    explicit SignalLog(StudioViewModel& model)
    {
        // Each signal is paired with its property name; a signal not listed here is never
        // recorded.
        const std::vector<std::pair<void (StudioViewModel::*)(), std::string>> signalNames{
            {&StudioViewModel::projectChanged, "project"},
            {&StudioViewModel::selectedHookRankChanged, "selectedHookRank"},
            {&StudioViewModel::cropModeChanged, "cropMode"},
            {&StudioViewModel::audioModeChanged, "audioMode"},
            {&StudioViewModel::enableDeepFilterNetChanged, "enableDeepFilterNet"},
            {&StudioViewModel::enableSortformerChanged, "enableSortformer"},
            {&StudioViewModel::manualCameraOverrideChanged, "manualCameraOverride"},
            {&StudioViewModel::enableMetalFaceTrackChanged, "enableMetalFaceTrack"},
            {&StudioViewModel::enableBroadcastCaptionsChanged, "enableBroadcastCaptions"},
            {&StudioViewModel::isPlayingChanged, "isPlaying"},
            {&StudioViewModel::playheadSecondsChanged, "playheadSeconds"},
            {&StudioViewModel::statusMessageChanged, "statusMessage"},
            {&StudioViewModel::isProcessingChanged, "isProcessing"},
            {&StudioViewModel::showSupportSheetChanged, "showSupportSheet"},
            {&StudioViewModel::showDetailsSheetChanged, "showDetailsSheet"},
            {&StudioViewModel::isHeadlessSnapshotChanged, "isHeadlessSnapshot"},
            {&StudioViewModel::playerChanged, "player"},
            {&StudioViewModel::cleanAudioPlayerChanged, "cleanAudioPlayer"},
            {&StudioViewModel::videoOutputChanged, "videoOutput"},
            {&StudioViewModel::exportProgressChanged, "exportProgress"},
            {&StudioViewModel::analysisProgressChanged, "analysisProgress"},
        };
        for (const auto& [signal, name] : signalNames) {
            // The init-capture copies the name into the lambda, so it outlives this vector. The
            // lambda captures this, so the log must outlive any signal the model sends.
            QObject::connect(&model, signal, &model, [this, name = name] { names.push_back(name); });
        }
    }

    std::vector<std::string> names;
};

// Runs the event loop until done() holds or the deadline passes.
inline bool spinUntil(const std::function<bool()>& done, int deadlineMs = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // done() is checked before the deadline, so a condition that already holds returns true at
        // once. A timeout returns false.
        if (clock.elapsed() > deadlineMs) {
            return false;
        }
        // Waits up to 10 ms for events instead of busy-spinning, so the deadline is checked about
        // every 10 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

// Runs the event loop for a while, so timers and queued updates get their chance.
inline void spinFor(int durationMs)
{
    // The condition never holds, so this always runs the full duration.
    spinUntil([] { return false; }, durationMs);
}

// A view model whose players are fakes.
struct FakeStudio {
    std::shared_ptr<FakeMediaPlayerFactory> players = std::make_shared<FakeMediaPlayerFactory>();
    // players is declared first, so it already exists when passed here. The three empty services
    // leave only the players injected.
    std::unique_ptr<StudioViewModel> model =
        std::make_unique<StudioViewModel>(StudioServices{{}, {}, {}, players});

    // at() throws if the model has not yet made a player at that index.
    FakeMediaPlayer& video(std::size_t index = 0) { return *players->videoPlayers.at(index); }
    FakeMediaPlayer& voice(std::size_t index = 0) { return *players->audioPlayers.at(index); }
    const FakeMediaPlayer::Journal& journal() const { return *players->journal; }
    void clearJournal() { players->journal->clear(); }
};

// A stand-in for the cleaned voice track: the view model only checks that the file exists.
struct VoiceFile {
    QTemporaryDir dir;
    // Built after dir because members are initialized in declaration order.
    std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / "voice.wav";

    // Writes four bytes, which is not a valid WAV; only the file's existence matters.
    VoiceFile() { std::ofstream(path) << "RIFF"; }
};

inline ViralHookClip hookOf(qint64 rank, double start, double end)
{
    // For example, hookOf(2, ...) gives a clip titled "Hook 2"; the other fields are the same in
    // every call.
    return ViralHookClip(rank, "Hook " + std::to_string(rank), start, end, 85, {}, {}, 4, {1, 2});
}

inline CameraSwitchSegment segmentOf(qint64 camera, double start, double end,
                                     const std::string& excerpt = {})
{
    // The speaker label is zero-based, so camera 1 gives "SPEAKER_00" and "CAM 1". The duration is
    // end minus start.
    return CameraSwitchSegment{"SPEAKER_0" + std::to_string(camera - 1), camera,
                               "CAM " + std::to_string(camera), start, end, end - start, excerpt};
}

} // namespace orvane::test
