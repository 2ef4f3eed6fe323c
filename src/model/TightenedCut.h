#pragma once

#include "CameraSwitchSegment.h"
#include "TranscriptWord.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The cut list of a tightened clip: which stretches of the recording a highlight keeps once long
// pauses are shortened, filler words taken out and the words the user deleted removed. One plan
// serves the export (picture, sound, captions), the preview and the timelines, so all of them cut
// at the same places. Cuts fall in the silence between words, never inside one, and never where
// two people speak at once.
namespace orvane {

struct SourceRange {
    double start = 0.0;
    double end = 0.0;

    double length() const { return end - start; }
    bool operator==(const SourceRange&) const = default;
};

// The words the user cut out: by their index in the transcript, or every word whose middle lies in
// one of the ranges (episode seconds).
struct WordDeletions {
    std::vector<std::size_t> wordIndices;
    std::vector<SourceRange> ranges;

    bool empty() const { return wordIndices.empty() && ranges.empty(); }
    bool operator==(const WordDeletions&) const = default;
};

// Whether the word [start, end] is one of the deleted ones: its middle lies in one of the ranges.
bool isDeletedWord(std::span<const SourceRange> deleted, double start, double end);

// "um", "uh", "erm", "er", "hmm", "mm".
std::vector<std::string> defaultFillerWords();

// The word as the filler list compares it: lower case, letters and digits only ("Um," is "um").
std::string fillerKey(std::string_view word);

struct TightenSettings {
    // Shorten pauses and remove fillers; deleted words are removed either way.
    bool tighten = true;
    // A silence between words longer than this is shortened to keptPauseSeconds.
    double longPauseSeconds = 0.6;
    double keptPauseSeconds = 0.25;
    // The sound of two pieces is blended over this long; a cut that would take out less than this
    // is not made, since the blend would smear more than it removes.
    double crossfadeSeconds = 0.01;
    std::vector<std::string> fillerWords = defaultFillerWords();
    WordDeletions deleted;
};

struct TightenedCut {
    // The clip as asked for.
    SourceRange clip;
    // The kept stretches of the recording (episode seconds), in order, not touching each other.
    // One piece, the whole clip, when nothing is removed.
    std::vector<SourceRange> pieces;
    std::size_t pausesShortened = 0;
    std::size_t fillersRemoved = 0;
    std::size_t deletedWordsRemoved = 0;
    // Indices into the transcript of every word taken out.
    std::vector<std::size_t> removedWords;

    double sourceSeconds() const;
    double tightenedSeconds() const;
    double removedSeconds() const { return sourceSeconds() - tightenedSeconds(); }
    bool cutsAnything() const { return pieces.size() != 1 || pieces.front() != clip; }

    // Source time to tightened clip time (0 at the first piece's start). A time inside a removed
    // stretch maps to where the next piece begins; before the clip to 0, after it to its length.
    double tightenedTime(double sourceSeconds) const;
    // Tightened clip time back to the source; the inverse of tightenedTime on the kept pieces.
    double sourceTime(double tightenedSeconds) const;

    bool operator==(const TightenedCut&) const = default;
};

// The pieces of the clip [clipStart, clipEnd). Words with bad times are ignored; a word that
// crosses the clip's edge is never removed. Speech is protected wherever a crosstalk segment lies
// or two segments of different speakers overlap: no word there is removed and no cut falls there.
TightenedCut planTightenedCut(double clipStart, double clipEnd, std::span<const TranscriptWord> words,
                              std::span<const CameraSwitchSegment> segments, const TightenSettings& settings);

// "Removed 14 pauses and 9 filler words (6.2 s)"; deleted words are named when there are any.
std::string tightenedCutSummary(const TightenedCut& cut);

} // namespace orvane
