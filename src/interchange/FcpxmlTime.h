#pragma once

#include "TimelineRate.h"

#include <cstdint>
#include <string>
#include <string_view>

// Times and rates as FCPXML writes them.
namespace orvane {

// count / per seconds, written "{count}/{per}s".
struct FcpxmlTime {
    std::int64_t count = 0;
    std::int64_t per = 1;
};

// `frames` frames at `rate`: "{frames}/{fps}s"; at an NTSC rate "{frames × 1001}/{fps × 1000}s".
FcpxmlTime frameTime(std::int64_t frames, TimelineRate rate);
// The sum over the least common `per` of the two, so times of files at different rates add exactly.
FcpxmlTime operator+(FcpxmlTime a, FcpxmlTime b);

void appendTime(std::string& out, FcpxmlTime time);
void appendFrameTime(std::string& out, std::int64_t frames, TimelineRate rate);
// The rate as format names write it: 30, or 2997 for 30000/1001.
void appendFormatRate(std::string& out, TimelineRate rate);
// `<format id="r1" name="FFVideoFormat1080p30" frameDuration="1/30s" width="1920" height="1080"/>`
// at four spaces, with its line feed.
void appendFormat(std::string& out, std::string_view id, std::int64_t width, std::int64_t height, TimelineRate rate);

} // namespace orvane
