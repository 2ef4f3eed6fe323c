#pragma once

#include <vector>

namespace orvane::tessaly {

// Who speaks in each 10 ms frame: a speaker index from 0, or one of these.
constexpr int kNoSpeech = -1;
constexpr int kCrosstalk = -2;

using FrameLabels = std::vector<int>;

} // namespace orvane::tessaly
