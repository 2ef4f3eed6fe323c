/*
 * Each make call creates a FakeMediaPlayer on the factory's single journal and stores its shared
 * pointer in the matching list before returning it.
 */
#include "FakeMediaPlayerFactory.h"

namespace orvane {

VideoPlayerWithTap FakeMediaPlayerFactory::makeVideoPlayer(const std::filesystem::path& file)
{
    // Only the file name is used, so same-named files in different folders journal under the same
    // name.
    auto player = std::make_shared<FakeMediaPlayer>(file.filename().string(), journal);
    auto tap = std::make_shared<FakeFrameTap>();
    videoPlayers.push_back(player);
    taps.push_back(tap);
    return {player, tap};
}

std::shared_ptr<MediaPlayer> FakeMediaPlayerFactory::makeAudioPlayer(const std::filesystem::path& file)
{
    auto player = std::make_shared<FakeMediaPlayer>(file.filename().string(), journal);
    audioPlayers.push_back(player);
    return player;
}

} // namespace orvane
