#pragma once

#include "CameraSwitchSegment.h"
#include "Result.h"
#include "TimelineOptions.h"
#include "TimelineRate.h"
#include "ViralHookClip.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace orvane {

// An XMEML version 5 sequence for Premiere Pro and DaVinci Resolve: one video and one audio
// track cut at the segments, every clip item referring to the one source file, and a marker per
// highlight. Lines end with a line feed. An NTSC rate is written as its timebase with ntsc TRUE
// and frames counted at the exact rate. `options` may say the source has no pictures (the video
// track stays empty and the file is defined on the first sound clip) or zoom the video clips
// (Basic Motion); by default it adds nothing. With camera files of their own, each clip item
// takes its camera's file with in and out in that file's frames, and each sound file has an audio
// track of its own. Fails (domain "Timeline") for a time that is not finite or does not fit in
// 64-bit frames, or a cut on a camera that has no file.
Result<std::string> buildPremiereXMEML(std::string_view projectTitle,
                                       const std::filesystem::path& sourceURL,
                                       double durationSeconds, TimelineRate rate,
                                       std::span<const CameraSwitchSegment> segments,
                                       std::span<const ViralHookClip> hooks,
                                       const TimelineOptions& options = {});

} // namespace orvane
