#pragma once

#include "AnalysisTypes.h"

#include <string>
#include <vector>

namespace orvane::tessaly {

// How much the lower face changed between two close frames, measured in a face box.
struct MouthMotion {
    FacePosition where; // the box it was measured in, at the later frame's time
    double motion = 0.0;
};

// When one voice speaks: a flag per 10 ms frame of the recording.
struct VoiceActivity {
    std::string speaker;
    std::vector<bool> frames;
};

// Each voice's activity: the speech frames inside the shots that follow that voice.
std::vector<VoiceActivity> voiceActivity(const std::vector<Segment>& segments, const std::vector<bool>& speech);

// The motion samples each track's mouth made, one list per track in the order given: a sample
// goes to the track seen nearest to where it was measured (none when no track was near).
std::vector<std::vector<MouthMotion>> motionOfTracks(const std::vector<FaceTrack>& tracks,
                                                     const std::vector<MouthMotion>& motion, double aspect);

// Scores every voice against every track by how the track's mouth motion rises and falls with
// the voice (a correlation over the times the track is seen) and pairs them one to one, best
// score first. A voice whose best free track scores under the threshold, or that the picture
// barely saw speaking, gets no track (0). One entry per voice, in the order given.
std::vector<VoiceFace> matchVoicesToFaces(const std::vector<FaceTrack>& tracks, const std::vector<MouthMotion>& motion,
                                          const std::vector<VoiceActivity>& voices, double aspect);

} // namespace orvane::tessaly
