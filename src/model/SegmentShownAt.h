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

// The same answer for many times over one list, as the captions need it for every word of an
// episode. When the segments follow each other in time without overlapping (as the analysis writes
// them) it starts from the segment of the previous answer and falls back to a binary search, so
// times in rising order cost next to nothing; otherwise it is the scan above. Keeps a view of
// `segments`, which must outlive it.
class SegmentShownAtLookup {
public:
    explicit SegmentShownAtLookup(std::span<const CameraSwitchSegment> segments);
    std::optional<std::size_t> operator()(double seconds);

private:
    // The segment at `index` is the first holding t (in time order only).
    bool holds(std::size_t index, double t) const;

    std::span<const CameraSwitchSegment> segments_;
    bool inTimeOrder_ = false;
    std::size_t last_ = 0;
};

} // namespace orvane
