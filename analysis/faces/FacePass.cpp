/*
 * Takes the faces the picture showed to a diarization in two ways. framingByFace matches each
 * voice's activity to the face tracks and logs a notice for each voice left without a face.
 * splitVoicesByFaces lets splitVoicesByMouths relabel the speech frames of a voice whose frames
 * two mouths take in turn, then rebuilds the shots from the new labels. It then copies over the
 * fields the rebuild does not set.
 */
#include "FacePass.h"

#include "MouthWitness.h"
#include "ShotBuilder.h"
#include "VoiceMatching.h"

namespace orvane::tessaly {

FaceFindings framingByFace(const FaceObservations& observations, const std::vector<FaceTrack>& tracks,
                           const Diarization& diarization, const std::vector<bool>& speech,
                           std::vector<std::string>& notices)
{
    FaceFindings findings;
    findings.wideCamera = diarization.wideCamera;
    findings.tracks = tracks;
    const auto voices = voiceActivity(diarization.segments, speech);
    findings.voices = matchVoicesToFaces(findings.tracks, observations.motion, voices, observations.aspect);
    if (findings.tracks.empty()) {
        notices.emplace_back("framing by seat: no faces found");
        return findings;
    }
    // Track ids count from 1 (see linkFaceTracks), so a track of 0 marks a voice that no face was
    // matched to.
    for (const auto& voice : findings.voices)
        if (voice.track == 0) notices.push_back("framing by seat: no face found for " + voice.speaker);
    return findings;
}

std::optional<Diarization> splitVoicesByFaces(const FaceObservations& observations, const std::vector<FaceTrack>& tracks,
                                              const Diarization& diarization, const std::vector<bool>& speech,
                                              const std::vector<float>& levelsDb, const std::vector<Word>& words)
{
    if (!observations.hasPicture || diarization.perMicrophone || diarization.speakerCount < 1 ||
        diarization.speakerCount >= kMaxShotCameras || diarization.segments.empty())
        return std::nullopt;
    if (tracks.size() < 2) return std::nullopt;
    auto labels = labelsOfShots(diarization.segments, speech);
    const int splits = splitVoicesByMouths(labels, motionOfTracks(tracks, observations.motion, observations.aspect), levelsDb, words);
    // No voice was split, so the caller keeps the diarization it has.
    if (splits == 0) return std::nullopt;
    Diarization split = buildShots(labels, diarization.segments.back().end, SpeakerOrder::byLabel);
    split.medianChunkMs = diarization.medianChunkMs;
    split.tracks = diarization.tracks;
    split.voiceless = diarization.voiceless;
    // This is an assignment, not a comparison: the separation is copied, and only when there is
    // one are its speaker count and split tally set for the new shots.
    if ((split.separation = diarization.separation)) {
        split.separation->speakers = split.speakerCount;
        split.separation->splitByFaces = splits;
    }
    return split;
}

} // namespace orvane::tessaly
