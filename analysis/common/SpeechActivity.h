#pragma once

#include <cstddef>
#include <vector>

namespace orvane::tessaly {

// A half-open range of 10 ms frames.
struct FrameSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t length() const { return end - begin; }
};

// Marks the frames where someone speaks: louder than the room by a margin set from the
// recording's own level spread, with the short gaps between words bridged.
std::vector<bool> detectSpeech(const std::vector<float>& levelsDb);

// The runs of consecutive true frames.
std::vector<FrameSpan> speechRuns(const std::vector<bool>& speech);

} // namespace orvane::tessaly
