#pragma once

#include "CaptionCue.h"

#include <string>
#include <vector>

namespace orvane {

// A SubRip (.srt) document: numbered cues, HH:MM:SS,mmm times, each cue followed by a blank
// line. SubRip has no escaping and no speaker field: the cleaned text (prepareCaptionCues) goes in
// as it is, except that "-->" becomes "->" so no reader can take a text line for a timing line. Cues without text or with
// times that are not numbers are left out; no cues gives an empty document.
std::string buildSubRip(const std::vector<CaptionCue>& cues);

} // namespace orvane
