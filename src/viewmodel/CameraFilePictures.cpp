/*
 * Keeps one frame tap per camera file of an episode. follow() rebuilds the camera list from the
 * sources, lending the player's tap to the played file and giving each other file a decoder,
 * reused when the same path had one before. showAt() then moves each decoder to its file's time
 * for the playhead. tap() and hasPictureAt() number cameras from 1, in the order cameraFiles
 * returns them.
 */
#include "CameraFilePictures.h"

#include "DecodedFrameTap.h"
#include "EpisodeCameras.h"

#include <algorithm>

namespace orvane {
namespace {

// The plan and the player may name one file differently (relative, through a link).
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    // The error code stops equivalent() from throwing when a path does not exist; such a pair
    // counts as the same only if the two paths compare equal.
    return a == b || std::filesystem::equivalent(a, b, error);
}

} // namespace

CameraFilePictures::CameraFilePictures() = default;
CameraFilePictures::~CameraFilePictures() = default;

bool CameraFilePictures::follow(const std::vector<EpisodeSource>& sources,
                                const std::optional<std::filesystem::path>& playedFile,
                                const std::shared_ptr<FrameTap>& playerTap, bool decodeEveryFile,
                                const std::function<FrameTap::ProblemListener(const std::filesystem::path&)>& listenerFor)
{
    std::vector<Camera> cameras;
    for (const EpisodeSource* file : cameraFiles(sources)) {
        Camera camera{*file, nullptr, nullptr};
        // Without a player tap, or when every file must be decoded, the played file gets its own
        // decoder like the others.
        const bool played = playerTap && !decodeEveryFile && playedFile && sameFile(*playedFile, file->path);
        if (played) {
            camera.tap = playerTap;
        } else {
            // An earlier follow()'s decoder for the same path is reused, keeping its frames. Only
            // entries that had a decoder match, so a file earlier shown through the player's tap
            // gets a new one here.
            const auto kept = std::find_if(cameras_.begin(), cameras_.end(), [&](const Camera& old) {
                return old.decoded && old.source.path == file->path;
            });
            if (kept != cameras_.end()) {
                camera.decoded = kept->decoded;
            } else {
                camera.decoded = std::make_shared<DecodedFrameTap>(file->path);
                camera.decoded->setProblemListener(listenerFor(file->path));
            }
            camera.tap = camera.decoded;
        }
        cameras.push_back(std::move(camera));
    }
    // The comparison goes position by position, so a different count or order counts as a change
    // even when the same taps remain.
    const bool changed = !std::equal(cameras.begin(), cameras.end(), cameras_.begin(), cameras_.end(),
                                     [](const Camera& a, const Camera& b) { return a.tap == b.tap && a.source == b.source; });
    cameras_ = std::move(cameras);
    return changed;
}

void CameraFilePictures::showAt(double episodeSeconds)
{
    for (const Camera& camera : cameras_) {
        if (!camera.decoded)
            continue;
        if (coversEpisodeTime(camera.source, episodeSeconds))
            camera.decoded->show(camera.source.clock.fileTime(episodeSeconds));
        else
            camera.decoded->show(std::nullopt);
    }
}

FrameTap* CameraFilePictures::tap(std::int64_t camera) const
{
    // Zero, negative and too-large numbers all give null; camera 1 is cameras_[0].
    if (camera < 1 || camera > static_cast<std::int64_t>(cameras_.size()))
        return nullptr;
    return cameras_[static_cast<std::size_t>(camera - 1)].tap.get();
}

bool CameraFilePictures::hasPictureAt(std::int64_t camera, double episodeSeconds) const
{
    if (camera < 1 || camera > static_cast<std::int64_t>(cameras_.size()))
        return false;
    return coversEpisodeTime(cameras_[static_cast<std::size_t>(camera - 1)].source, episodeSeconds);
}

void CameraFilePictures::waitForPictures() const
{
    for (const Camera& camera : cameras_)
        if (camera.decoded)
            camera.decoded->waitForPictures();
}

} // namespace orvane
