#pragma once

#include "AnalysisTypes.h"
#include "FaceScan.h"

#include <string>
#include <vector>

namespace orvane::tessaly {

// The plan's faces: the tracks of what the picture showed and, for each voice the diarization
// found, the face that moves while it speaks. What the picture cannot tell goes into `notices`
// (the crop then aims where the seat is).
FaceFindings framingByFace(const FaceObservations& observations, const Diarization& diarization,
                           const std::vector<bool>& speech, std::vector<std::string>& notices);

} // namespace orvane::tessaly
