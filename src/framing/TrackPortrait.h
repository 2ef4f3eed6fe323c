#pragma once

#include "CameraSwitchSegment.h"
#include "CropGeometry.h"
#include "FacePlan.h"

#include <cstdint>
#include <optional>
#include <vector>

// What a timeline track's round portrait shows of the recording: the face of the voice on the
// track's camera, cut from a picture taken while that voice speaks; the camera's close shot at such
// a time when the analysis found no face for it.
namespace orvane {

// The portrait shows this many face heights of the picture, so a little hair and chin fit in.
inline constexpr double kPortraitFaceHeights = 1.8;

struct TrackPortrait {
    // When in the recording the picture is taken.
    double seconds = 0.0;
    // Where the voice's face is then; none for the camera's close shot.
    std::optional<FacePosition> face;

    bool operator==(const TrackPortrait&) const = default;
};

// For the track of `camera`: the face of the voice of its longest turn, seen nearest that turn's
// middle (within the voice's turns when it was seen there), and that sighting's time; without a
// face for that voice, the middle of the turn. None when the camera has no turn.
std::optional<TrackPortrait> trackPortrait(const std::optional<FacePlan>& faces,
                                           const std::vector<CameraSwitchSegment>& segments, std::int64_t camera);

// The square of a width x height picture that shows the face with room around it (kPortraitFaceHeights
// face heights), moved inside the picture where the face is near its edge.
GeometryRect portraitSquare(int width, int height, const FacePosition& face);

} // namespace orvane
