#pragma once

#include "CaptionCue.h"
#include "SpokenWords.h"

#include <span>
#include <vector>

namespace orvane {

// The limits broadcasters hold captions to.
struct CaptionLimits {
    std::size_t lineCharacters = 42;
    std::size_t lines = 2;
    double longestSeconds = 7.0;
    double shortestSeconds = 1.0;
    // A silence longer than this ends the cue.
    double pauseSeconds = 0.7;
};

// Groups words (in time order) into caption cues: lines filled word by word up to the line
// length (a word is never split; one longer than a line stands alone on it), a new cue when the
// lines are full, the cue would pass the longest duration, the speaker changes or the words
// pause. A cue lasts from its first word's start to its last word's end, held on screen for the
// shortest duration when the next cue leaves room, and never overlaps the next.
std::vector<CaptionCue> buildCaptionCues(std::span<const SpokenWord> words,
                                         const CaptionLimits& limits = {});

// Characters as a reader counts them: UTF-8 code points.
std::size_t characterCount(std::string_view text);

} // namespace orvane
