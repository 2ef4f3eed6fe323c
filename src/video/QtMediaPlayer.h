#pragma once

#include "MediaPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QTimer>

#include <filesystem>
#include <map>
#include <memory>

namespace orvane {

class QtFrameTap;

// MediaPlayer on QMediaPlayer + QAudioOutput. The periodic observers are QTimers that run while
// the player plays; a landed seek calls every observer once more, so a paused player still reports
// where it jumped to.
class QtMediaPlayer final : public QObject, public MediaPlayer {
    Q_OBJECT
public:
    // With a tap, the player's picture goes to the tap's video sink; without one it has no video
    // output (the cleaned voice track).
    explicit QtMediaPlayer(const std::filesystem::path& file, std::shared_ptr<QtFrameTap> tap = {});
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

    std::shared_ptr<QtFrameTap> tap_;
    QAudioOutput audio_;
    QMediaPlayer player_;
    std::map<ObserverToken, Observer> observers_;
    ObserverToken nextToken_ = 1;
    bool seekPending_ = false;
};

} // namespace orvane
