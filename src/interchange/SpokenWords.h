#pragma once

#include "CameraSwitchSegment.h"
#include "TightenedCut.h"
#include "TranscriptWord.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace orvane {

// A transcript word ready for caption files and transcripts: its caption text, finite times in
// order, and the speaker's display name.
struct SpokenWord {
    std::string text;
    double start = 0.0;
    double end = 0.0;
    std::string speaker;
};

struct SpokenWords {
    std::vector<SpokenWord> words;
    // Words left out because a time is not a number or the word ends before it starts.
    std::size_t badTimes = 0;
};

// The episode's caption words (captionWords) in time order, each with the speaker of the segment
// shown at its middle: "Speaker A" for the first speaker heard, "Speaker B" for the next, and so on.
// A word said during crosstalk or silence, which are nobody's turn, keeps the speaker of the word
// before it (before any speaker's turn, the first speaker heard); every word is "Speaker A" when no
// segment is a speaker's.
SpokenWords spokenWords(std::span<const TranscriptWord> words,
                        std::span<const CameraSwitchSegment> segments);

// How a transcript shows the words the user cut out of the highlights.
enum class DeletedWordsShown { marked, leftOut };

// `words` with each word whose middle lies in one of the `deleted` stretches either marked in
// brackets ("[um]") or left out.
std::vector<SpokenWord> transcriptWithDeletions(std::vector<SpokenWord> words, std::span<const SourceRange> deleted,
                                                DeletedWordsShown shown);

// "Speaker A" … "Speaker Z", "Speaker AA", … for the 0-based `index`.
std::string speakerName(std::size_t index);

} // namespace orvane
