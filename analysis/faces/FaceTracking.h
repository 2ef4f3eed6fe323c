#pragma once

#include "AnalysisTypes.h"

#include <vector>

namespace orvane::tessaly {

// The faces the detector saw on one sampled frame (t and the boxes; ids unused).
struct SampledFaces {
    double t = 0.0;
    std::vector<FacePosition> faces;
};

// How far apart two boxes are, in face heights (of the larger); `aspect` is width over height.
double faceDistance(const FacePosition& a, const FacePosition& b, double aspect);

// Links detections into one track per person: each face goes to the nearest live track that it
// could have moved to since it was last seen (misses of a few seconds survive: a turned head, a
// hand in front), tracks seen too seldom are dropped as the detector's mistakes, and a track that
// ends joins a later one starting where it stopped (the same person, looked away for longer).
// `aspect` is the picture's width over its height. Ids count from 1 in order of appearance.
std::vector<FaceTrack> linkFaceTracks(const std::vector<SampledFaces>& frames, double aspect);

// Where a track is at time t (linear between its entries), and whether it is seen within
// `reach` seconds of t.
bool trackPositionAt(const FaceTrack& track, double t, double reach, FacePosition& position);

} // namespace orvane::tessaly
