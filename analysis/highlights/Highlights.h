#pragma once

#include "AnalysisTypes.h"

#include <vector>

namespace orvane::tessaly {

struct HighlightInputs {
    const std::vector<Word>& words;
    const std::vector<Segment>& segments;
    const std::vector<float>& levelsDb; // of the mix, per 10 ms frame
    const std::vector<bool>& speech;
    const std::vector<float>& pitch;    // semitones per frame, 0 when unvoiced
    double durationSeconds = 0.0;
};

// Candidate windows of 15 to 60 s (or the whole of a shorter recording) that start and end at
// pauses or speaker changes, never inside a word, and are mostly speech, scored 0..100
// on what makes a clip travel (dense speech, lively energy and pitch, exchanges between speakers,
// questions answered, numbers and strong words); the best `count` that do not overlap, ranked.
// Without speech there are none.
std::vector<Clip> findHighlights(const HighlightInputs& inputs, int count);

} // namespace orvane::tessaly
