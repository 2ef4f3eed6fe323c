#pragma once

#include "Result.h"

#include <filesystem>
#include <vector>

namespace orvane {

// The loudness of one sound track over time: the root-mean-square level (1 = full scale) of
// every short window, all channels mixed down to one.
struct SoundLevels {
    double windowSeconds = 0.01;
    std::vector<float> rms;

    double durationSeconds() const { return windowSeconds * static_cast<double>(rms.size()); }
    // RMS over [start, end), from the windows it covers; 0 outside the track.
    double rmsBetween(double startSeconds, double endSeconds) const;
    // The loudest window in [start, end); 0 outside the track.
    double peakBetween(double startSeconds, double endSeconds) const;
};

// Decodes every sound track of a media file (a recording with one microphone per track gives one
// entry per microphone, in stream order) and measures its levels. A file without sound fails with
// FFmpeg's "stream not found"; packets that cannot be decoded are skipped (what follows them then
// sits earlier by their length).
Result<std::vector<SoundLevels>> readSoundLevels(const std::filesystem::path& file, double windowSeconds = 0.01);

} // namespace orvane
