/*
 * From a face plan, builds a held path per speaker, with one zoom and height and a dead-zoned
 * centre at each sighting, plus a map from each camera to its speaker. aimForSegment and
 * aimForCamera pick seat, whole or face, and aimForSpeaker interpolates the path so that the
 * window fits.
 */
#include "SpeakerFaces.h"

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

// Returns the upper middle for an even count. The caller must pass a non-empty vector.
double median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace

SpeakerFaces::SpeakerFaces(const std::optional<FacePlan>& plan, const std::vector<CameraSwitchSegment>& segments,
                           bool camerasAreFiles)
    : camerasAreFiles_(camerasAreFiles)
{
    // Without a plan, every aim falls back to the seat.
    if (!plan) return;
    aspect_ = std::isfinite(plan->pictureAspect) && plan->pictureAspect > 0.0 ? plan->pictureAspect : 16.0 / 9.0;
    wideCamera_ = plan->wideCamera;
    for (const VoiceFace& voice : plan->voices) {
        const FaceTrack* track = voice.track ? faceTrackWithId(*plan, *voice.track) : nullptr;
        if (track == nullptr) continue;
        std::vector<FacePosition> positions;
        std::copy_if(track->positions.begin(), track->positions.end(), std::back_inserter(positions), isUsableSighting);
        if (positions.empty()) continue;
        std::stable_sort(positions.begin(), positions.end(),
                         [](const FacePosition& a, const FacePosition& b) { return a.t < b.t; });
        std::vector<double> sizes;
        std::vector<double> heights;
        for (const FacePosition& p : positions) {
            sizes.push_back(p.size);
            heights.push_back(p.y);
        }
        HeldPath path;
        // One closeness and height per person, so a crop never breathes with the detector's boxes.
        path.zoom = std::clamp(kFaceShareOfFrameHeight / median(sizes), 1.0, kMaxFaceZoom);
        const double window = 1.0 / path.zoom;
        // Example: at zoom 2, a face at 0.3 gives 0.35, putting the face 0.4 down the window.
        path.centerY = std::clamp(median(heights) + (0.5 - kFaceHeightInWindow) * window, window / 2.0, 1.0 - window / 2.0);
        const double deadZone = kFaceDeadZoneShare * portraitWindowWidthShare(aspect_, path.zoom);
        double held = positions.front().x;
        for (const FacePosition& p : positions) {
            // The held centre jumps only when a sighting leaves the dead zone, ≈ 0.0127 for 16:9
            // at zoom 1.
            if (std::abs(p.x - held) > deadZone) held = p.x;
            path.times.push_back(p.t);
            path.centers.push_back(held);
        }
        bySpeaker_.insert_or_assign(voice.speaker, std::move(path));
    }
    for (const CameraSwitchSegment& segment : segments)
        if (!isNobodysTurn(segment) && segment.camera != wideCamera_) speakerOfCamera_.try_emplace(segment.camera, segment.speaker);
}

std::optional<FaceAim> SpeakerFaces::aimForSpeaker(std::string_view speaker, double seconds) const
{
    const auto found = bySpeaker_.find(speaker);
    if (found == bySpeaker_.end()) return std::nullopt;
    const HeldPath& path = found->second;
    // The lookup runs ≈ 0.34 s ahead. Outside the sightings the nearest centre holds, and between
    // two sightings the centre is linear.
    const double at = seconds + kFaceLeadSeconds;
    const auto after = std::upper_bound(path.times.begin(), path.times.end(), at);
    double center = 0.0;
    if (after == path.times.begin()) {
        center = path.centers.front();
    } else if (after == path.times.end()) {
        center = path.centers.back();
    } else {
        const auto next = static_cast<std::size_t>(after - path.times.begin());
        const double span = path.times[next] - path.times[next - 1];
        const double share = span > 0.0 ? (at - path.times[next - 1]) / span : 1.0;
        center = path.centers[next - 1] + share * (path.centers[next] - path.centers[next - 1]);
    }
    const double half = portraitWindowWidthShare(aspect_, path.zoom) / 2.0;
    // Clamped where the window meets the picture's edge: a face nearer the edge stays off-centre.
    return FaceAim{std::clamp(center, half, 1.0 - half), path.centerY, path.zoom};
}

CameraAim SpeakerFaces::aimForCamera(std::int64_t camera, double seconds) const
{
    if (camerasAreFiles_) return {CameraAim::Kind::whole, {}};
    // Without faces, even the wide camera gets the seat aim.
    if (bySpeaker_.empty()) return {};
    if (wideCamera_ && camera == *wideCamera_) return {CameraAim::Kind::whole, {}};
    const auto speaker = speakerOfCamera_.find(camera);
    if (speaker == speakerOfCamera_.end()) return {};
    const auto aim = aimForSpeaker(speaker->second, seconds);
    return aim ? CameraAim{CameraAim::Kind::face, *aim} : CameraAim{};
}

CameraAim SpeakerFaces::aimForSegment(const CameraSwitchSegment& segment, double seconds) const
{
    if (!camerasAreFiles_) return aimForCamera(segment.camera, seconds);
    if (segment.camera != 1 || isNobodysTurn(segment)) return {};
    const auto aim = aimForSpeaker(segment.speaker, seconds);
    return aim ? CameraAim{CameraAim::Kind::face, *aim} : CameraAim{};
}

float SpeakerFaces::seatCenterX(std::int64_t camera) const
{
    return camerasAreFiles_ ? 0.5f : previewTargetCenterX(camera);
}

} // namespace orvane
