#pragma once

#include "CameraSwitchSegment.h"
#include "TranscriptWord.h"

#include <string>
#include <vector>

// The words spoken inside a clip, grouped into the short phrases the preview's caption shows and
// timed in the clip's own seconds. Plain data, shared by the burned-in captions and the subtitle file.
namespace orvane {

struct CaptionWordTiming {
    std::string text;
    // Clip seconds: from when the word is said until the next word of its phrase begins (the last
    // word until the phrase ends).
    double start = 0.0;
    double end = 0.0;

    bool operator==(const CaptionWordTiming&) const = default;
};

struct CaptionPhraseTiming {
    std::vector<CaptionWordTiming> words;
    double start = 0.0;
    double end = 0.0;
    // Who says it: the speaker of the segment the phrase belongs to, empty in a gap.
    std::string speaker;

    // The words joined with one space.
    std::string text() const;
    bool operator==(const CaptionPhraseTiming&) const = default;
};

// Word text fit to show: control characters and broken UTF-8 removed, white space at either end
// trimmed. Empty when nothing showable is left.
std::string showableCaptionText(const std::string& text);

// Words run in segments: consecutive words said in the same segment (the first in list order that
// holds the word's start) form a run, and each run is cut into blocks of five aligned at its first
// word, as the preview's caption does. The blocks' words said inside [clipStart, clipEnd) become
// phrases. A phrase stays up until the next one begins, but no longer than a short hold after its
// last word, and never past the clip. Words without showable text or with a time that is not a
// number are left out; phrases never overlap.
std::vector<CaptionPhraseTiming> clipCaptionPhrases(const std::vector<TranscriptWord>& words,
                                                    const std::vector<CameraSwitchSegment>& segments,
                                                    double clipStartSeconds, double clipEndSeconds);

} // namespace orvane
