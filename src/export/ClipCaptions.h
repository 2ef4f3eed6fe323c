#pragma once

#include "CameraSwitchSegment.h"
#include "TranscriptWord.h"

#include <string>
#include <vector>

// The words spoken inside a clip in the phrases every caption shows (CaptionWords), timed in the
// clip's own seconds. Plain data, shared by the burned-in captions and the clip's subtitle file.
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
    // Who says it: the speaker of the segment shown while it is said, empty without segments.
    std::string speaker;

    // The words joined with one space.
    std::string text() const;
    bool operator==(const CaptionPhraseTiming&) const = default;
};

// The phrases of captionPhrasesWithin [clipStart, clipEnd), timed in clip seconds. A phrase stays
// up until the next one begins, but no longer than a short hold after its last word, and never past
// the clip; phrases never overlap, also when words are listed out of order.
std::vector<CaptionPhraseTiming> clipCaptionPhrases(const std::vector<TranscriptWord>& words,
                                                    const std::vector<CameraSwitchSegment>& segments,
                                                    double clipStartSeconds, double clipEndSeconds);

} // namespace orvane
