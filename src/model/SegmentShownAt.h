#pragma once

#include "CameraSwitchSegment.h"

#include <cstddef>
#include <optional>
#include <span>

namespace orvane {

// The one answer to "which segment, camera and speaker are on screen at t", shared by the preview,
// the exports, the monitors, the timeline deck and the timelines' punch-ins, so what is exported is
// what was watched. The first segment in list order holding t (both ends inclusive, so a boundary
// belongs to the earlier segment); in a gap, before the first or after the last segment, the first
// segment of the list; absent only for an empty list.
std::optional<std::size_t> segmentIndexShownAt(std::span<const CameraSwitchSegment> segments, double seconds);
const CameraSwitchSegment* segmentShownAt(std::span<const CameraSwitchSegment> segments, double seconds);

} // namespace orvane
