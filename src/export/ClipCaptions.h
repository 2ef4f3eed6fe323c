#pragma once

#include "CameraSwitchSegment.h"
#include "TightenedCut.h"
#include "TranscriptWord.h"

#include <span>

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

// The phrases of a clip from `clipStartSeconds` as its tightened cut shows them. A word is left out
// when it begins outside the `planned` pieces (the cut planner's, which never split a word); every
// time kept is moved onto the pieces `asCut` (the same pieces on the picture's frames), each word
// then lasting until the next word kept. Phrases left without words are dropped. Episode seconds.
std::vector<CaptionPhraseTiming> tightenedCaptionPhrases(const std::vector<CaptionPhraseTiming>& phrases,
                                                         double clipStartSeconds,
                                                         const std::vector<SourceRange>& planned,
                                                         const std::vector<SourceRange>& asCut);

} // namespace orvane
