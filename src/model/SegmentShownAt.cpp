#include "SegmentShownAt.h"

namespace orvane {

std::optional<std::size_t> segmentIndexShownAt(std::span<const CameraSwitchSegment> segments, double seconds)
{
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].start <= seconds && seconds <= segments[i].end) {
            return i;
        }
    }
    if (segments.empty()) {
        return std::nullopt;
    }
    return 0;
}

const CameraSwitchSegment* segmentShownAt(std::span<const CameraSwitchSegment> segments, double seconds)
{
    const auto index = segmentIndexShownAt(segments, seconds);
    return index ? &segments[*index] : nullptr;
}

} // namespace orvane
