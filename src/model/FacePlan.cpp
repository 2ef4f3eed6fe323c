/*
 * Resolves face tracks in a FacePlan and lists where framing falls back to seats. A voice is tied
 * to a track through its optional track id, which faceTrackWithId resolves by a linear search.
 */
#include "FacePlan.h"

#include <algorithm>
#include <cmath>

namespace orvane {

std::vector<std::string> faceFramingNotes(const std::optional<FacePlan>& faces)
{
    // No plan gives no notes. With no tracks at all, one note stands for every voice.
    if (!faces) return {};
    if (faces->tracks.empty()) return {"framing by seat: no faces found"};
    std::vector<std::string> notes;
    for (const VoiceFace& voice : faces->voices)
        if (!voice.track) notes.push_back("framing by seat: no face found for " + voice.speaker);
    return notes;
}

bool isUsableSighting(const FacePosition& p)
{
    // Rejects NaN or infinite fields and a size of zero or below.
    return std::isfinite(p.t) && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.size) && p.size > 0.0;
}

const FaceTrack* faceTrackWithId(const FacePlan& plan, std::int64_t id)
{
    const auto found = std::find_if(plan.tracks.begin(), plan.tracks.end(),
                                    [id](const FaceTrack& track) { return track.id == id; });
    return found == plan.tracks.end() ? nullptr : &*found;
}

const FaceTrack* faceTrackOfVoice(const FacePlan& plan, const std::string& speaker)
{
    // Takes the first voice of that speaker that has a track. An id that matches no track gives
    // null.
    const auto voice = std::find_if(plan.voices.begin(), plan.voices.end(),
                                    [&](const VoiceFace& v) { return v.speaker == speaker && v.track; });
    return voice == plan.voices.end() ? nullptr : faceTrackWithId(plan, *voice->track);
}

} // namespace orvane
