#pragma once

#include <cstddef>
#include <vector>

namespace orvane::tessaly {

constexpr float kSilenceDb = -100.0f;

// Mean power of full-scale-1.0 samples in dBFS, floored at kSilenceDb.
float powerToDb(double meanPower);

// Level of each consecutive frame of `frameSamples` samples.
std::vector<float> frameLevelsDb(const float* samples, std::size_t count, std::size_t frameSamples);

// The value below which `fraction` (0..1) of the values lie; 0 for an empty list.
double percentile(std::vector<float> values, double fraction);

// Speech level and noise floor read off a level distribution: loud frames are speech, the
// quietest frames are the room between words.
struct LevelSummary {
    double speechDb = 0.0;
    double noiseFloorDb = 0.0;
    double snrDb() const { return speechDb - noiseFloorDb; }
};
LevelSummary summarizeLevels(const std::vector<float>& levelsDb);

} // namespace orvane::tessaly
