#pragma once

#include "AnalysisTypes.h"
#include "FaceScan.h"

#include <optional>
#include <string>
#include <vector>

namespace orvane::tessaly {

// The plan's faces: the tracks of what the picture showed (`tracks`, linked from `observations`
// by linkFaceTracks) and, for each voice the diarization found, the face that moves while it
// speaks. What the picture cannot tell goes into `notices` (the crop then aims where the seat is).
FaceFindings framingByFace(const FaceObservations& observations, const std::vector<FaceTrack>& tracks,
                           const Diarization& diarization, const std::vector<bool>& speech,
                           std::vector<std::string>& notices);

// The diarization of one mixed track with each voice that two faces' mouths speak in turn split
// in two (see splitVoicesByMouths): the new speakers get the next free names, and the shots,
// cameras and counts are made anew from the split frames. Nothing when the picture leaves the
// voices as they are, or when the shots are not the shot builder's alone (one microphone each,
// more speakers than close-up cameras).
std::optional<Diarization> splitVoicesByFaces(const FaceObservations& observations, const std::vector<FaceTrack>& tracks,
                                              const Diarization& diarization, const std::vector<bool>& speech,
                                              const std::vector<float>& levelsDb, const std::vector<Word>& words);

} // namespace orvane::tessaly
