#pragma once

#include "CameraSwitchSegment.h"
#include "Result.h"
#include "ViralHookClip.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace orvane {

// An XMEML version 5 sequence for Premiere Pro and DaVinci Resolve: one video and one audio
// track cut at the segments, every clip item referring to the one source file, and a marker per
// highlight. Lines end with a line feed. Fails (domain "Timeline") only for a time that is not
// finite or does not fit in 64-bit frames.
Result<std::string> buildPremiereXMEML(std::string_view projectTitle,
                                       const std::filesystem::path& sourceURL,
                                       double durationSeconds, std::int64_t fps,
                                       std::span<const CameraSwitchSegment> segments,
                                       std::span<const ViralHookClip> hooks);

} // namespace orvane
