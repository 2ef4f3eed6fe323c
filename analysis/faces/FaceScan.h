#pragma once

#include "AnalysisTypes.h"
#include "FaceTracking.h"
#include "Result.h"
#include "VoiceMatching.h"

#include <stop_token>
#include <string>
#include <vector>

namespace orvane::tessaly {

// What the picture shows of faces: detections on frames sampled twice a second and mouth motion
// in the boxes about twelve times a second.
struct FaceObservations {
    bool hasPicture = false; // false for sound-only inputs (a cover image is no picture)
    double aspect = 16.0 / 9.0; // displayed width over height
    std::vector<SampledFaces> frames;
    std::vector<MouthMotion> motion;
};

// Decodes the picture at reduced cost (see PictureDecoder; each sampled frame scaled straight to
// a small grey image) and runs OpenCV's frontal face cascade. Fails when the detector is not
// installed or the picture cannot be decoded; ends early, with an error, once `stop` is requested.
// With TESSALY_SKIP_FACES set it reads nothing and reports no picture (for measuring the cost).
Result<FaceObservations> observeFaces(const std::string& videoPath, std::stop_token stop = {});

} // namespace orvane::tessaly
