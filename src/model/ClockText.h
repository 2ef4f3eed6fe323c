#pragma once

#include <cstdint>
#include <string>

// Clock text: every "01:02:03"-like time the studio, its files and the analysis tool write. Each
// form says whether it truncates or rounds. Negative and not-a-number times read as 0, and times past
// what a signed 64-bit count of the form's smallest unit holds (infinity too) as the largest such count.
namespace orvane {

// "MM:SS:FF": all the minutes (three digits and more past 99), the seconds, and frames at a fixed
// 30 per second; each truncated. The playhead readout.
std::string minutesSecondsFramesText(double seconds);

// "MM:SS" below an hour, "HH:MM:SS" from an hour on (the hours growing past two digits); truncated
// to the second. Clip ranges and caption phrases in the studio.
std::string shortClockText(double seconds);

// "MM:SS" with all the minutes, never folded into hours ("75:30"); truncated to the second.
std::string minutesSecondsText(double seconds);

// "M:SS": all the minutes without a leading zero ("5:07"); truncated to the second.
std::string bareMinutesSecondsText(double seconds);

// "HH:MM:SS", the hours growing past two digits; truncated to the second. The transcript's turns.
std::string hoursMinutesSecondsText(double seconds);

// Caption cue times from whole milliseconds, the hours growing past two digits: "HH:MM:SS,mmm"
// (SubRip) and "HH:MM:SS.mmm" (WebVTT).
std::string subRipTimeText(std::int64_t milliseconds);
std::string webVttTimeText(std::int64_t milliseconds);

// "H:MM:SS.cc", the hours without a leading zero; rounded to the centisecond. ASS event times.
std::string assTimeText(double seconds);

} // namespace orvane
