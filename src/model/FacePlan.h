#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// Where one person's face was seen at one time: the centre of the face box as fractions of the
// picture's width and height, and the box's height as a fraction of the picture's height.
struct FacePosition {
    double t = 0.0;
    double x = 0.5;
    double y = 0.5;
    double size = 0.0;

    bool operator==(const FacePosition&) const = default;
};

// One person followed through the recording, positions in time order.
struct FaceTrack {
    std::int64_t id = 0;
    std::vector<FacePosition> positions;

    bool operator==(const FaceTrack&) const = default;
};

// The face a diarized voice was matched to; none when the picture gave no clear answer.
struct VoiceFace {
    std::string speaker;
    std::optional<std::int64_t> track;
    double score = 0.0;

    bool operator==(const VoiceFace&) const = default;
};

// The analysis' "faces" object: the people found in the picture and which voice is whose.
struct FacePlan {
    std::optional<std::int64_t> wideCamera;
    std::vector<FaceTrack> tracks;
    std::vector<VoiceFace> voices;
    // Width over height of the analysed picture, from the plan's media facts (not a plan key).
    double pictureAspect = 16.0 / 9.0;

    bool operator==(const FacePlan&) const = default;
};

// What the framing says of itself: "framing by seat: no faces found", one line per voice left
// without a face, or nothing when every voice is framed by its face or the plan has no faces.
std::vector<std::string> faceFramingNotes(const std::optional<FacePlan>& faces);

// A sighting with finite numbers and a face of some size; plans from elsewhere may hold others.
bool isUsableSighting(const FacePosition& position);

// The track of the face a voice was matched to, or none.
const FaceTrack* faceTrackWithId(const FacePlan& plan, std::int64_t id);
const FaceTrack* faceTrackOfVoice(const FacePlan& plan, const std::string& speaker);

} // namespace orvane
