#pragma once

#include "FakeMediaPlayer.h"
#include "MediaPlayerFactory.h"

#include <memory>
#include <vector>

namespace orvane {

// Makes FakeMediaPlayers named after their file's name and keeps every one it made, so a test can
// look at a player after the view model has let go of it.
class FakeMediaPlayerFactory final : public MediaPlayerFactory {
public:
    VideoPlayerWithTap makeVideoPlayer(const std::filesystem::path& file) override;
    std::shared_ptr<MediaPlayer> makeAudioPlayer(const std::filesystem::path& file) override;
    bool hasSoundOutput() const override { return soundOutput; }

    bool soundOutput = true;

    std::vector<std::shared_ptr<FakeMediaPlayer>> videoPlayers;
    std::vector<std::shared_ptr<FakeFrameTap>> taps;
    std::vector<std::shared_ptr<FakeMediaPlayer>> audioPlayers;
    std::shared_ptr<FakeMediaPlayer::Journal> journal = std::make_shared<FakeMediaPlayer::Journal>();
};

} // namespace orvane
