#pragma once

#include <cstdint>
#include <string>

namespace orvane {

// The frame rate of a timeline: a whole number of frames a second, or the NTSC rate just below
// it (timebase × 1000/1001: 23.976, 29.97, 59.94), whose frames the writers count exactly so
// cuts stay on the media's own frame grid.
struct TimelineRate {
    std::int64_t timebase = 30;
    bool ntsc = false;

    // A whole rate converts implicitly: every caller before NTSC rates passed a whole number.
    constexpr TimelineRate(std::int64_t wholeFps = 30, bool ntscRate = false)
        : timebase(wholeFps), ntsc(ntscRate)
    {
    }

    // Frames a second as the exact fraction numerator / denominator.
    std::int64_t numerator() const { return ntsc ? timebase * 1000 : timebase; }
    std::int64_t denominator() const { return ntsc ? 1001 : 1; }
    double framesPerSecond() const
    {
        return static_cast<double>(numerator()) / static_cast<double>(denominator());
    }
    // "30" or "30000/1001", for messages.
    std::string text() const;

    bool operator==(const TimelineRate&) const = default;
};

// The timeline rate for a source running at `fps`: within 0.005 of 24000/1001, 30000/1001 or
// 60000/1001 it is that NTSC rate; any other rate is rounded to whole frames, halves away from
// zero (25 stays 25, 12.5 gives 13). Not-finite rates give no usable value: check first.
TimelineRate timelineRateForFps(double fps);

} // namespace orvane
