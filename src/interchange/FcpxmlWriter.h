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

// An FCPXML 1.11 project: the source re-cut in place into one asset clip per segment, with a
// one-frame chapter marker for every highlight that starts inside a segment. Lines end with a
// line feed. At an NTSC rate every time counts 1001/timebase×1000 s frames. `options` may say
// the source has no pictures or zoom the cuts (adjust-transform); by default it adds nothing.
// With camera files of their own, each file is an asset (with its own format when its size or
// rate differs), every cut an asset clip of its camera's file starting at the file's own time on
// its frame grid, and each sound file a connected clip below the spine.
// Fails (domain "Timeline") for a time that is not finite or does not fit in 64-bit frames, or a
// cut on a camera that has no file.
Result<std::string> buildFCPXML(std::string_view projectTitle,
                                const std::filesystem::path& sourceURL, double durationSeconds,
                                std::int64_t width, std::int64_t height, TimelineRate rate,
                                std::span<const CameraSwitchSegment> segments,
                                std::span<const ViralHookClip> hooks,
                                const TimelineOptions& options = {});

} // namespace orvane
