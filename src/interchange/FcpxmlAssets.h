#pragma once

#include "FcpxmlTime.h"
#include "TimelineOptions.h"
#include "TimelineRate.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The assets of an FCPXML document's resources.
namespace orvane {

// One media file as an asset starting at 0s, with stereo 48 kHz sound; `formatId` empty leaves
// the picture's format to the file.
void appendAsset(std::string& out, std::string_view id, std::string_view name, FcpxmlTime duration, bool hasVideo,
                 std::string_view formatId, const std::filesystem::path& file);

// The asset ids of an episode recorded as several files, in the order of the options' files.
struct FcpxmlFileAssets {
    std::vector<std::string> cameras;
    std::vector<std::string> sounds;
};

// After the sequence's format r1 (width × height at `rate`): a format for each picture size and
// rate of the camera files the document has no format for yet, then an asset per camera file (with
// its format) and per sound file (sound only, counted at `rate`).
FcpxmlFileAssets appendFileAssets(std::string& out, const TimelineOptions& options, std::int64_t width,
                                  std::int64_t height, TimelineRate rate);

} // namespace orvane
