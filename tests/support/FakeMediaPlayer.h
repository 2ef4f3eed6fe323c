#pragma once

#include "FrameTap.h"
#include "MediaPlayer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvane {

// A scripted player for tests. Every call is written to a journal as "<name> <call>", for example
// "a.mp4 play", "a.wav seek 11.4", "a.mp4 mute 1", "a.mp4 observe", "a.mp4 unobserve"; players made
// by one factory share a journal, so the order across players can be checked. The clock moves only
// when a test sets it or seeks; observers run only when a test fires them.
class FakeMediaPlayer final : public MediaPlayer {
public:
    using Journal = std::vector<std::string>;

    explicit FakeMediaPlayer(std::string name = "player",
                             std::shared_ptr<Journal> journal = std::make_shared<Journal>());

    void play() override;
    void pause() override;
    void seek(double seconds) override;
    void setMuted(bool muted) override;
    bool isMuted() const override { return muted_; }
    double currentSeconds() const override { return currentSeconds_; }

    ObserverToken addPeriodicObserver(double periodSeconds,
                                      std::function<void(double seconds)> callback) override;
    void removePeriodicObserver(ObserverToken token) override;

    // Test controls.
    const std::string& name() const { return name_; }
    bool isPlaying() const { return playing_; }
    void setCurrentSeconds(double seconds) { currentSeconds_ = seconds; }
    // Calls every registered observer with the current time, as the real player's clock would.
    void fireObservers();
    std::size_t observerCount() const { return observers_.size(); }
    double lastObserverPeriod() const { return lastObserverPeriod_; }
    const Journal& journal() const { return *journal_; }

private:
    void record(const std::string& call);

    std::string name_;
    std::shared_ptr<Journal> journal_;
    bool playing_ = false;
    bool muted_ = false;
    double currentSeconds_ = 0.0;
    double lastObserverPeriod_ = 0.0;
    std::map<ObserverToken, std::function<void(double)>> observers_;
    ObserverToken nextToken_ = 1;
};

// A tap whose frame a test sets.
class FakeFrameTap final : public FrameTap {
public:
    QImage latestFrame() const override { return frame_; }
    std::uint64_t frameSerial() const override { return serial_; }

    void pushFrame(const QImage& frame)
    {
        frame_ = frame;
        ++serial_;
    }

private:
    QImage frame_;
    std::uint64_t serial_ = 0;
};

} // namespace orvane
