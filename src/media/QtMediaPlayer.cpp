/*
 * Wraps a QMediaPlayer behind MediaPlayer. Play, pause and mute are passed straight through.
 * Playback-state and position signals are turned into calls to the periodic observers. A seek made
 * before the file has loaded is stored and replayed from mediaStatusChanged. Every landed seek
 * sets seekPending_, so the next positionChanged reports the new time once. With a tap, a paused
 * position also asks a RecordingStillSource for its picture, and that picture goes to the tap
 * unless playback has started by the time it arrives.
 */
#include "QtMediaPlayer.h"

#include "QtFrameTap.h"
#include "RecordingStillSource.h"

#include <QUrl>

#include <chrono>
#include <cmath>

namespace orvane {

// The sink and all connections are made before setSource, so the status changes caused by loading
// reach mediaStatusChanged.
QtMediaPlayer::QtMediaPlayer(const std::filesystem::path& file, std::shared_ptr<QtFrameTap> tap, bool withSound)
    : tap_(std::move(tap))
{
    if (withSound) {
        player_.setAudioOutput(&audio_);
    }
    if (tap_) {
        player_.setVideoSink(tap_->sink());
    }
    connect(&player_, &QMediaPlayer::playbackStateChanged, this, &QtMediaPlayer::playbackStateChanged);
    connect(&player_, &QMediaPlayer::positionChanged, this, &QtMediaPlayer::positionChanged);
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, &QtMediaPlayer::mediaStatusChanged);
    if (tap_) {
        // What cannot be shown is said once, through the tap its viewers read.
        connect(&player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& text) {
            tap_->reportProblem(text.isEmpty() ? QStringLiteral("the player could not read the file") : text);
        });
        stills_ = std::make_unique<RecordingStillSource>(
            file,
            [this](const QImage& picture, double) {
                // A still that arrives after playback has started is dropped, because the sink's
                // live frames are shown then.
                if (player_.playbackState() != QMediaPlayer::PlayingState)
                    tap_->showStill(picture);
            },
            [this](const QString& problem) { tap_->reportProblem(problem); });
    }
    player_.setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

// With the map already empty, any playbackStateChanged emitted by stop reaches no callback.
QtMediaPlayer::~QtMediaPlayer()
{
    // The observers' callbacks may refer to their owners; none may run while the player winds down.
    observers_.clear();
    player_.stop();
}

void QtMediaPlayer::play()
{
    player_.play();
}

void QtMediaPlayer::pause()
{
    player_.pause();
}

void QtMediaPlayer::seek(double seconds)
{
    const double mediaTime = mediaTimeSeconds(seconds);
    // Media time is rounded to whole milliseconds; for example, 1.2345 s becomes 1235 ms.
    const auto milliseconds = static_cast<qint64>(std::llround(mediaTime * 1000.0));
    // Before loading, only the latest seek is kept, and no still is requested until the load
    // completes.
    if (!hasLoaded()) {
        // The backend drops seeks made while it loads.
        seekBeforeLoadMs_ = milliseconds;
        return;
    }
    // This makes the next positionChanged notify observers once, with the landed time.
    seekPending_ = true;
    player_.setPosition(milliseconds);
    showStillWhilePaused(mediaTime);
}

bool QtMediaPlayer::hasLoaded() const
{
    const QMediaPlayer::MediaStatus status = player_.mediaStatus();
    // Every status after loading counts as loaded, InvalidMedia included.
    return status != QMediaPlayer::NoMedia && status != QMediaPlayer::LoadingMedia;
}

// Only LoadedMedia is acted on, or a later loaded status while a pre-load seek is waiting.
// Buffering statuses after an ordinary load therefore do not report or show anything again, and
// invalid media is ignored.
void QtMediaPlayer::mediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    // A player asked to play while loading may go straight on to buffering.
    if (!hasLoaded() || status == QMediaPlayer::InvalidMedia || (status != QMediaPlayer::LoadedMedia && !seekBeforeLoadMs_))
        return;
    if (tap_ && !player_.hasVideo())
        tap_->reportProblem(QStringLiteral("the file has no picture"));
    qint64 milliseconds = player_.position();
    // The stored seek is replayed now, and the still is requested at the stored time rather than
    // at the player's current position.
    if (seekBeforeLoadMs_) {
        milliseconds = *seekBeforeLoadMs_;
        seekBeforeLoadMs_.reset();
        seekPending_ = true;
        player_.setPosition(milliseconds);
    }
    showStillWhilePaused(static_cast<double>(milliseconds) / 1000.0);
}

void QtMediaPlayer::showStillWhilePaused(double seconds)
{
    // No still is requested without a tap, without video, or while playing.
    if (stills_ && player_.hasVideo() && player_.playbackState() != QMediaPlayer::PlayingState)
        stills_->request(seconds);
}

void QtMediaPlayer::setMuted(bool muted)
{
    audio_.setMuted(muted);
}

bool QtMediaPlayer::isMuted() const
{
    return audio_.isMuted();
}

double QtMediaPlayer::currentSeconds() const
{
    // Before loading, this reports the stored seek target, so callers see the time they asked for.
    const qint64 milliseconds = seekBeforeLoadMs_.value_or(player_.position());
    return static_cast<double>(milliseconds) / 1000.0;
}

MediaPlayer::ObserverToken QtMediaPlayer::addPeriodicObserver(double periodSeconds,
                                                              std::function<void(double)> callback)
{
    // Tokens start at 1 and only grow, so a removed token is never handed out again.
    const ObserverToken token = nextToken_++;
    auto timer = std::make_unique<QTimer>();
    timer->setTimerType(Qt::PreciseTimer);
    // The interval is at least 1 ms; for example, 0.25 s gives 250 ms, and 0.0004 s rounds to 0
    // and is raised to 1.
    timer->setInterval(std::chrono::milliseconds(std::max<qint64>(1, std::llround(periodSeconds * 1000.0))));
    // The lookup by token makes a timeout for an observer that has been erased do nothing.
    connect(timer.get(), &QTimer::timeout, this, [this, token] {
        const auto found = observers_.find(token);
        if (found != observers_.end()) {
            found->second.callback(currentSeconds());
        }
    });
    // A timer added while not playing stays stopped until playbackStateChanged starts it.
    if (player_.playbackState() == QMediaPlayer::PlayingState) {
        timer->start();
    }
    observers_.emplace(token, Observer{std::move(callback), std::move(timer)});
    return token;
}

void QtMediaPlayer::removePeriodicObserver(ObserverToken token)
{
    // Erasing the entry destroys its timer; an unknown token does nothing.
    observers_.erase(token);
}

void QtMediaPlayer::playbackStateChanged(QMediaPlayer::PlaybackState state)
{
    for (auto& [token, observer] : observers_) {
        if (state == QMediaPlayer::PlayingState) {
            observer.timer->start();
        } else {
            observer.timer->stop();
        }
    }
    // Report where playback stopped, as a paused player's time no longer advances.
    if (state != QMediaPlayer::PlayingState) {
        notifyObservers();
    }
}

// Position also changes during ordinary playback; only the first change after a seek notifies.
void QtMediaPlayer::positionChanged()
{
    if (seekPending_) {
        seekPending_ = false;
        notifyObservers();
    }
}

void QtMediaPlayer::notifyObservers()
{
    // A callback may remove observers; walk a copy of the tokens.
    std::vector<ObserverToken> tokens;
    for (const auto& entry : observers_) {
        tokens.push_back(entry.first);
    }
    // Every callback in one round gets the same time.
    const double now = currentSeconds();
    for (ObserverToken token : tokens) {
        const auto found = observers_.find(token);
        if (found != observers_.end()) {
            found->second.callback(now);
        }
    }
}

} // namespace orvane
