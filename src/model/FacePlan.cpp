#include "FacePlan.h"

namespace orvane {

std::vector<std::string> faceFramingNotes(const std::optional<FacePlan>& faces)
{
    if (!faces) return {};
    if (faces->tracks.empty()) return {"framing by seat: no faces found"};
    std::vector<std::string> notes;
    for (const VoiceFace& voice : faces->voices)
        if (!voice.track) notes.push_back("framing by seat: no face found for " + voice.speaker);
    return notes;
}

} // namespace orvane
