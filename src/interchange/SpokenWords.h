#pragma once

#include "CameraSwitchSegment.h"
#include "TranscriptWord.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace orvane {

// A transcript word ready for captions and transcripts: printable text on one line, finite
// times in order, and the speaker's display name.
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

// The episode's words in time order, each with the speaker of the segment that holds its middle
// (or the nearest segment): "Speaker A" for the first diarization label heard, "Speaker B" for
// the next, and so on; crosstalk and silence segments name nobody; every word is "Speaker A" when
// there are no speakers' segments. Words without
// printable text are dropped; control characters and line breaks inside a word are removed.
SpokenWords spokenWords(std::span<const TranscriptWord> words,
                        std::span<const CameraSwitchSegment> segments);

// "Speaker A" … "Speaker Z", "Speaker AA", … for the 0-based `index`.
std::string speakerName(std::size_t index);

} // namespace orvane
