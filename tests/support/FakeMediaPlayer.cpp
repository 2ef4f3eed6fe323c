/*
 * Fake player methods set the state the header's getters read, and each call is appended to the
 * shared journal through record as "<name> <call>". Observers are kept by token in a map and run
 * only through fireObservers, which passes the current clock value.
 */
#include "FakeMediaPlayer.h"

#include <sstream>

namespace orvane {

FakeMediaPlayer::FakeMediaPlayer(std::string name, std::shared_ptr<Journal> journal)
    : name_(std::move(name)), journal_(std::move(journal))
{
}

void FakeMediaPlayer::record(const std::string& call)
{
    // The journal pointer is shared by every player given the same one, so entries keep their
    // order across players.
    journal_->push_back(name_ + ' ' + call);
}

void FakeMediaPlayer::play()
{
    playing_ = true;
    record("play");
}

void FakeMediaPlayer::pause()
{
    playing_ = false;
    record("pause");
}

void FakeMediaPlayer::seek(double seconds)
{
    currentSeconds_ = seconds;
    std::ostringstream call;
    // Default stream formatting writes 11.4 as "seek 11.4" and 2.0 as "seek 2".
    call << "seek " << seconds;
    record(call.str());
}

void FakeMediaPlayer::setMuted(bool muted)
{
    muted_ = muted;
    record(muted ? "mute 1" : "mute 0");
}

MediaPlayer::ObserverToken FakeMediaPlayer::addPeriodicObserver(double periodSeconds,
                                                                std::function<void(double)> callback)
{
    // Tokens start at 1 and only grow, so a removed token is never handed out again.
    const ObserverToken token = nextToken_++;
    observers_.emplace(token, std::move(callback));
    // Only the latest period is kept, whichever observer it came with.
    lastObserverPeriod_ = periodSeconds;
    record("observe");
    return token;
}

void FakeMediaPlayer::removePeriodicObserver(ObserverToken token)
{
    // Erasing an unknown token changes nothing but is still journalled.
    observers_.erase(token);
    record("unobserve");
}

void FakeMediaPlayer::fireObservers()
{
    // Iterating a copy lets callbacks add or remove observers; one removed during the round still
    // runs in that round.
    const auto observers = observers_;
    for (const auto& [token, callback] : observers) {
        callback(currentSeconds_);
    }
}

} // namespace orvane
