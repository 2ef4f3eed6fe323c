#pragma once

#include "CaptionCue.h"

#include <string>
#include <vector>

namespace orvane {

// A WebVTT (.vtt) document: the WEBVTT header, then each cue as HH:MM:SS.mmm times and its text,
// the speaker as a voice span (<v Speaker A>) when it is known. &, < and > are written as
// entities, so markup-like words and "-->" stay text. Cues without text or with times that are
// not numbers are left out; no cues gives the header alone.
std::string buildWebVtt(const std::vector<CaptionCue>& cues);

} // namespace orvane
