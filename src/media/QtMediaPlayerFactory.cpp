/*
 * Builds QtMediaPlayers. A video player gets a new frame tap, which is returned alongside it. An
 * audio player gets no tap. Either player opens sound only when the system lists at least one
 * audio output device.
 */
#include "QtMediaPlayerFactory.h"

#include "QtFrameTap.h"
#include "QtMediaPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace orvane {

VideoPlayerWithTap QtMediaPlayerFactory::makeVideoPlayer(const std::filesystem::path& file)
{
    auto tap = std::make_shared<QtFrameTap>();
    auto player = std::make_shared<QtMediaPlayer>(file, tap, hasSoundOutput());
    return {std::move(player), std::move(tap)};
}

std::shared_ptr<MediaPlayer> QtMediaPlayerFactory::makeAudioPlayer(const std::filesystem::path& file)
{
    return std::make_shared<QtMediaPlayer>(file, nullptr, hasSoundOutput());
}

bool QtMediaPlayerFactory::hasSoundOutput() const
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

} // namespace orvane
