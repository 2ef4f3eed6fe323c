#include "FacePass.h"

#include "FaceTracking.h"
#include "VoiceMatching.h"

namespace orvane::tessaly {

FaceFindings framingByFace(const FaceObservations& observations, const Diarization& diarization,
                           const std::vector<bool>& speech, std::vector<std::string>& notices)
{
    FaceFindings findings;
    findings.wideCamera = diarization.wideCamera;
    findings.tracks = linkFaceTracks(observations.frames, observations.aspect);
    const auto voices = voiceActivity(diarization.segments, speech);
    findings.voices = matchVoicesToFaces(findings.tracks, observations.motion, voices, observations.aspect);
    if (findings.tracks.empty()) {
        notices.emplace_back("framing by seat: no faces found");
        return findings;
    }
    for (const auto& voice : findings.voices)
        if (voice.track == 0) notices.push_back("framing by seat: no face found for " + voice.speaker);
    return findings;
}

} // namespace orvane::tessaly
