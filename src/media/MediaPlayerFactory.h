#pragma once

#include "FrameTap.h"
#include "MediaPlayer.h"

#include <filesystem>
#include <memory>

namespace orvane {

// A video player together with the frame tap attached to its picture.
struct VideoPlayerWithTap {
    std::shared_ptr<MediaPlayer> player;
    std::shared_ptr<FrameTap> tap;
};

// Makes players for files. A file that cannot be read still yields a player; it plays nothing.
class MediaPlayerFactory {
public:
    virtual ~MediaPlayerFactory() = default;

    virtual VideoPlayerWithTap makeVideoPlayer(const std::filesystem::path& file) = 0;
    virtual std::shared_ptr<MediaPlayer> makeAudioPlayer(const std::filesystem::path& file) = 0;
    // Whether the players can be heard; without a sound device they play silently.
    virtual bool hasSoundOutput() const { return true; }
};

} // namespace orvane
