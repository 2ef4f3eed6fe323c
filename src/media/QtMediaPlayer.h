#pragma once

#include "MediaPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QTimer>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace orvane {

class QtFrameTap;
class RecordingStillSource;

// MediaPlayer on QMediaPlayer + QAudioOutput. The periodic observers are QTimers that run while
// the player plays; a landed seek calls every observer once more, so a paused player still reports
// where it jumped to. A seek asked for before the file has loaded is made once it has.
//
// With a frame tap, a paused player also shows the picture at its position: once the file has
// loaded and after every seek while paused, that picture is decoded aside and handed to the tap,
// since the media backend does not reliably deliver one to its sink while paused.
class QtMediaPlayer final : public QObject, public MediaPlayer {
    Q_OBJECT
public:
    // With a tap, the player's picture goes to the tap's video sink; without one it has no video
    // output (the cleaned voice track).
    // Without a sound device (`withSound` false) no audio output is opened: it would only fill
    // standard error with the audio layer's complaints and play nothing.
    explicit QtMediaPlayer(const std::filesystem::path& file, std::shared_ptr<QtFrameTap> tap = {},
                           bool withSound = true);
    ~QtMediaPlayer() override;

    void play() override;
    void pause() override;
    void seek(double seconds) override;
    void setMuted(bool muted) override;
    bool isMuted() const override;
    double currentSeconds() const override;

    ObserverToken addPeriodicObserver(double periodSeconds,
                                      std::function<void(double seconds)> callback) override;
    void removePeriodicObserver(ObserverToken token) override;

    // The underlying player, for error and status checks.
    const QMediaPlayer& mediaPlayer() const { return player_; }

private:
    struct Observer {
        std::function<void(double)> callback;
        std::unique_ptr<QTimer> timer;
    };

    void playbackStateChanged(QMediaPlayer::PlaybackState state);
    void positionChanged();
    void notifyObservers();
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    bool hasLoaded() const;
    void showStillWhilePaused(double seconds);

    std::shared_ptr<QtFrameTap> tap_;
    QAudioOutput audio_;
    QMediaPlayer player_;
    std::map<ObserverToken, Observer> observers_;
    ObserverToken nextToken_ = 1;
    bool seekPending_ = false;
    // A seek asked for before the file had loaded, in milliseconds.
    std::optional<qint64> seekBeforeLoadMs_;
    std::unique_ptr<RecordingStillSource> stills_;
};

} // namespace orvane
