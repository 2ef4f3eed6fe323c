#pragma once

#include "CaptionCue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

// What the SRT and WebVTT writers share: cue times in whole milliseconds and the cue text split
// into the lines a subtitle file can hold.

// A cue ready to write: times in whole milliseconds and the text's lines.
struct PreparedCaptionCue {
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
    std::vector<std::string> lines;
    const CaptionCue* source = nullptr;
};

// The cues in order, times rounded, never negative, each cue starting no earlier than the
// previous one ends and lasting at least one millisecond. The text's lines (split at each line
// feed) are cleaned as caption words are (captionText) and empty ones dropped, since an empty line
// would end the cue in both formats; cues whose times are not finite numbers or whose text has no
// line left are left out.
std::vector<PreparedCaptionCue> prepareCaptionCues(const std::vector<CaptionCue>& cues);


} // namespace orvane
