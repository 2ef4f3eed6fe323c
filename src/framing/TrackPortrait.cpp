/*
 * Picks the picture for a camera's timeline portrait and the square cut around a face in it.
 * trackPortrait takes the camera's longest turn, then among usable sightings of that turn's voice
 * prefers those taken while the voice speaks and, among them, the one nearest the turn's middle.
 * portraitSquare turns a face position given in fractions of the picture into a pixel square.
 */
#include "TrackPortrait.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane {
namespace {

bool speaksAt(const std::vector<CameraSwitchSegment>& segments, const std::string& speaker, double seconds)
{
    return std::any_of(segments.begin(), segments.end(), [&](const CameraSwitchSegment& s) {
        return s.speaker == speaker && s.start <= seconds && seconds <= s.end;
    });
}

} // namespace

std::optional<TrackPortrait> trackPortrait(const std::optional<FacePlan>& faces,
                                           const std::vector<CameraSwitchSegment>& segments, std::int64_t camera)
{
    const CameraSwitchSegment* longest = nullptr;
    for (const CameraSwitchSegment& segment : segments) {
        // The negated comparison also skips a turn whose start or end is NaN, since any comparison
        // with NaN is false.
        if (segment.camera != camera || isNobodysTurn(segment) || !(segment.end > segment.start)) continue;
        // Strictly greater keeps the first of equally long turns.
        if (longest == nullptr || segment.end - segment.start > longest->end - longest->start) longest = &segment;
    }
    if (longest == nullptr) return std::nullopt;
    const double middle = (longest->start + longest->end) / 2.0;
    // Without a face plan or a track for the voice, the portrait is the turn's middle with no
    // face: a turn from 10 to 20 s gives 15 s.
    const FaceTrack* track = faces ? faceTrackOfVoice(*faces, longest->speaker) : nullptr;
    if (track == nullptr) return TrackPortrait{middle, std::nullopt};

    // A sighting while the voice speaks shows the face talking, not turned to the other person.
    const FacePosition* nearest = nullptr;
    bool nearestSpeaks = false;
    double nearestGap = std::numeric_limits<double>::infinity();
    for (const FacePosition& position : track->positions) {
        if (!isUsableSighting(position)) continue;
        const bool speaks = speaksAt(segments, longest->speaker, position.t);
        const double gap = std::abs(position.t - middle);
        // A speaking sighting beats any silent one; between two of the same kind the smaller gap
        // wins, and on a tie the first in the list stays. A silent sighting 1 s from the middle
        // loses to a speaking one 5 s away.
        if ((speaks && !nearestSpeaks) || (speaks == nearestSpeaks && gap < nearestGap)) {
            nearest = &position;
            nearestSpeaks = speaks;
            nearestGap = gap;
        }
    }
    if (nearest == nullptr) return TrackPortrait{middle, std::nullopt};
    return TrackPortrait{nearest->t, *nearest};
}

GeometryRect portraitSquare(int width, int height, const FacePosition& face)
{
    // At least 1, so the clamp ranges below never have a lower bound above the upper.
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    // The side is 1.8 face heights, between 1 pixel and the shorter side: size 0.2 in a 1080-high
    // picture gives 0.2 × 1.8 × 1080 = 388.8.
    const double side = std::clamp(face.size * kPortraitFaceHeights * h, std::min(1.0, std::min(w, h)), std::min(w, h));
    // Centred on the face, then pushed inside: x 0.02 of 1920 with side 388.8 gives 38.4 − 194.4 <
    // 0, so 0.
    const double x = std::clamp(face.x * w - side / 2.0, 0.0, w - side);
    const double y = std::clamp(face.y * h - side / 2.0, 0.0, h - side);
    return {x, y, side, side};
}

} // namespace orvane
