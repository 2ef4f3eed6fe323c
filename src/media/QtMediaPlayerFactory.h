#pragma once

#include "MediaPlayerFactory.h"

namespace orvane {

// Players on Qt Multimedia; the video player's tap is a QVideoSink.
class QtMediaPlayerFactory final : public MediaPlayerFactory {
public:
    VideoPlayerWithTap makeVideoPlayer(const std::filesystem::path& file) override;
    std::shared_ptr<MediaPlayer> makeAudioPlayer(const std::filesystem::path& file) override;
    bool hasSoundOutput() const override;
};

} // namespace orvane
