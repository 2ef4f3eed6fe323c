#include "StudioViewModel.h"

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <system_error>

namespace orvane {

namespace {

// 1/30 s rounded to the timer's millisecond grid.
constexpr std::chrono::milliseconds kSampleTimerInterval{33};

bool fileExists(const std::filesystem::path& file)
{
    std::error_code error;
    return std::filesystem::exists(file, error);
}

} // namespace

void StudioViewModel::togglePlayback()
{
    if (player_) {
        if (isPlaying_) {
            player_->pause();
            if (cleanAudioPlayer_) {
                cleanAudioPlayer_->pause();
            }
            setIsPlaying(false);
            return;
        }
        syncAudioRouting();
        // The voice track drifts from the picture while paused and seeking; the video player
        // itself resumes from its own time, which the callback keeps equal to the playhead.
        if (cleanAudioPlayer_) {
            cleanAudioPlayer_->seek(mediaTimeSeconds(playheadSeconds_));
        }
        player_->play();
        if (cleanAudioPlayer_) {
            cleanAudioPlayer_->play();
        }
        setIsPlaying(true);
        // Said when it matters, the first time something plays, and only once.
        if (!silentPlaybackNoted_ && services_.mediaPlayers && !services_.mediaPlayers->hasSoundOutput()) {
            silentPlaybackNoted_ = true;
            showStatus(QStringLiteral("No sound output found: playback is silent"));
        }
        return;
    }

    flipIsPlaying();
    if (sampleTimer_) {
        sampleTimer_->stop();
    }
    if (isPlaying_) {
        startSampleTimer();
    }
}

void StudioViewModel::startSampleTimer()
{
    auto timer = std::make_unique<QTimer>();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(kSampleTimerInterval);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [self = QPointer<StudioViewModel>(this)] {
        if (!self) {
            return;
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self) {
                    self->sampleTick();
                }
            },
            Qt::QueuedConnection);
    });
    timer->start();
    sampleTimer_ = std::move(timer);
}

void StudioViewModel::stopSampleTimer()
{
    sampleTimer_.reset();
}

void StudioViewModel::sampleTick()
{
    // A tick queued before a video was attached must not move the video's playhead.
    if (!isPlaying_ || player_) {
        return;
    }
    const auto hook = selectedHook();
    const double loopEnd = hook ? hook->end : project_.durationSeconds;
    const double loopStart = hook ? hook->start : 0.0;
    advancePlayhead(kPlaybackTickSeconds);
    if (playheadSeconds_ >= loopEnd) {
        setPlayheadSeconds(loopStart);
    }
}

void StudioViewModel::attachPlayer(const std::filesystem::path& video,
                                   const std::optional<std::filesystem::path>& cleanAudio)
{
    if (timeObserver_ && player_) {
        player_->removePeriodicObserver(*timeObserver_);
    }
    timeObserver_.reset();

    // Two clocks must never move the playhead: the sample clock ends here, and the new video
    // starts paused, so the playing flag says so.
    stopSampleTimer();
    setIsPlaying(false);

    VideoPlayerWithTap made = services_.mediaPlayers->makeVideoPlayer(video);
    if (made.tap) {
        // The views keep the last good frame or the backdrop; the status line says what is missing.
        made.tap->setProblemListener(pictureProblemListener(video));
    }
    const bool outputChanged = videoOutput_ != made.tap;
    videoOutput_ = std::move(made.tap);
    playedVideo_ = video;
    if (followCameraFiles() || outputChanged)
        emit videoOutputChanged();
    if (player_ != made.player) {
        player_ = std::move(made.player);
        emit playerChanged();
    }

    std::shared_ptr<MediaPlayer> voice;
    if (cleanAudio && fileExists(*cleanAudio)) {
        voice = services_.mediaPlayers->makeAudioPlayer(*cleanAudio);
    }
    if (cleanAudioPlayer_ != voice) {
        cleanAudioPlayer_ = std::move(voice);
        emit cleanAudioPlayerChanged();
    }

    syncAudioRouting();

    const std::uint64_t attach = ++attachCount_;
    timeObserver_ = player_->addPeriodicObserver(
        kPlaybackTickSeconds, [self = QPointer<StudioViewModel>(this), attach](double seconds) {
            if (!self) {
                return;
            }
            QMetaObject::invokeMethod(
                self.data(),
                [self, attach, seconds] {
                    if (self && self->attachCount_ == attach) {
                        self->setPlayheadSeconds(seconds);
                        self->skipDeletedWordAt(seconds);
                    }
                },
                Qt::QueuedConnection);
        });
}

FrameTap::ProblemListener StudioViewModel::pictureProblemListener(const std::filesystem::path& file)
{
    return [self = QPointer<StudioViewModel>(this), name = QString::fromStdString(file.filename().string())](
               const QString& problem) {
        if (self)
            self->showStatus(QStringLiteral("Cannot show the picture of %1: %2").arg(name, problem));
    };
}

bool StudioViewModel::followCameraFiles()
{
    // Without a video nothing is shown, so nothing is decoded.
    static const std::vector<EpisodeSource> kNoSources;
    const bool changed = cameraPictures_->follow(
        videoOutput_ ? project_.sources : kNoSources, playedVideo_, videoOutput_, isHeadlessSnapshot_,
        [this](const std::filesystem::path& file) { return pictureProblemListener(file); });
    if (changed)
        cameraPictures_->showAt(playheadSeconds_);
    return changed;
}

FrameTap* StudioViewModel::cameraOutput(qint64 camera) const
{
    return videoOutput_ ? cameraPictures_->tap(camera) : nullptr;
}

bool StudioViewModel::showsCameraFiles() const
{
    return videoOutput_ && !cameraPictures_->empty();
}

FrameTap* StudioViewModel::activePictureOutput() const
{
    if (!showsCameraFiles())
        return videoOutput();
    const qint64 camera = activeCamera();
    // A locked camera whose file has stopped shows nothing rather than its last picture.
    return cameraPictures_->hasPictureAt(camera, playheadSeconds_) ? cameraOutput(camera) : nullptr;
}

void StudioViewModel::waitForCameraPictures() const
{
    cameraPictures_->waitForPictures();
}

void StudioViewModel::skipDeletedWordAt(double seconds)
{
    if (!isPlaying()) {
        return;
    }
    // Playback jumps over a word the user cut out, as the exported clip does.
    for (const SourceRange& word : project_.deletedWords) {
        if (word.start <= seconds && seconds < word.end) {
            seek(word.end);
            return;
        }
    }
}

void StudioViewModel::syncAudioRouting()
{
    if (!player_) {
        return;
    }
    const bool useClean = audioMode_ == AudioAuditMode::studioClean && enableDeepFilterNet_ &&
                          cleanAudioPlayer_ != nullptr;
    player_->setMuted(useClean);
    if (cleanAudioPlayer_) {
        cleanAudioPlayer_->setMuted(!useClean);
    }
}

} // namespace orvane
