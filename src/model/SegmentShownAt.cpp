/*
 * Answers which camera segment is on screen at a time, with a linear scan for single questions and
 * a lookup object for many. At construction the lookup checks once whether the list is in time
 * order. If it is, the lookup keeps its last answer in last_ and tries that segment and the next
 * one before a binary search; otherwise it defers to the scan.
 */
#include "SegmentShownAt.h"

#include <algorithm>
#include <cmath>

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

SegmentShownAtLookup::SegmentShownAtLookup(std::span<const CameraSwitchSegment> segments)
    : segments_(segments)
{
    // Any non-finite time, reversed segment or overlap turns the fast path off for good, while
    // touching segments keep it on.
    inTimeOrder_ = true;
    for (std::size_t i = 0; i < segments.size() && inTimeOrder_; ++i) {
        const CameraSwitchSegment& s = segments[i];
        inTimeOrder_ = std::isfinite(s.start) && std::isfinite(s.end) && s.start <= s.end &&
                       (i == 0 || segments[i - 1].end <= s.start);
    }
}

bool SegmentShownAtLookup::holds(std::size_t index, double t) const
{
    const CameraSwitchSegment& s = segments_[index];
    // The previous-end test hands a shared boundary to the earlier segment: with 0–5 and 5–9, t =
    // 5 belongs to the first.
    return s.start <= t && t <= s.end && (index == 0 || segments_[index - 1].end < t);
}

std::optional<std::size_t> SegmentShownAtLookup::operator()(double seconds)
{
    if (!inTimeOrder_) {
        return segmentIndexShownAt(segments_, seconds);
    }
    if (segments_.empty()) {
        return std::nullopt;
    }
    if (holds(last_, seconds)) {
        return last_;
    }
    if (last_ + 1 < segments_.size() && holds(last_ + 1, seconds)) {
        return ++last_;
    }
    // Ends rise with the list, so the first segment ending at or after t is the only one that can
    // hold it, and the earlier of two that touch at t.
    const auto first = std::lower_bound(segments_.begin(), segments_.end(), seconds,
                                        [](const CameraSwitchSegment& s, double t) { return s.end < t; });
    if (first != segments_.end() && first->start <= seconds) {
        last_ = static_cast<std::size_t>(first - segments_.begin());
        return last_;
    }
    // A gap, or a time outside every segment, leaves last_ unchanged: with 0–5 and 12–20, t = 10
    // finds 12–20 starting too late and answers 0.
    return 0;
}

} // namespace orvane
