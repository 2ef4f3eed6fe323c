#pragma once

#include "EpisodeSource.h"
#include "FrameTap.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

class DecodedFrameTap;

// The pictures of an episode whose cameras are files: one frame tap per camera, each kept on the
// playhead at its own file's time. The file the player plays (the episode's clock) shows through
// the player's tap; every other camera file is decoded beside it. Empty for one-picture episodes.
class CameraFilePictures {
public:
    CameraFilePictures();
    ~CameraFilePictures();

    // Takes the camera files of `sources` (none unless the cameras are files) with the player's
    // file and tap; with `decodeEveryFile` (renders without an event loop) the played file is
    // decoded too. Taps of files kept are kept. True when any camera's tap changed.
    bool follow(const std::vector<EpisodeSource>& sources, const std::optional<std::filesystem::path>& playedFile,
                const std::shared_ptr<FrameTap>& playerTap, bool decodeEveryFile,
                const std::function<FrameTap::ProblemListener(const std::filesystem::path&)>& listenerFor);

    // Moves every decoded camera to its file's time at `episodeSeconds`, or to no picture where
    // its file has none.
    void showAt(double episodeSeconds);

    bool empty() const { return cameras_.empty(); }
    // Camera `camera`'s tap (1-based), or null when there is no such camera file.
    FrameTap* tap(std::int64_t camera) const;
    // Whether camera `camera`'s file holds a picture at `episodeSeconds`.
    bool hasPictureAt(std::int64_t camera, double episodeSeconds) const;
    // Waits until every decoded camera has its picture for the last time shown.
    void waitForPictures() const;

private:
    struct Camera {
        EpisodeSource source;
        std::shared_ptr<FrameTap> tap;
        // The same tap when it is decoded here, else null.
        std::shared_ptr<DecodedFrameTap> decoded;
    };

    std::vector<Camera> cameras_;
};

} // namespace orvane
