#pragma once

#include "CameraSwitchSegment.h"
#include "TranscriptWord.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The words of the captions, with one rule wherever they appear: the preview's caption, the caption
// editor, the burned-in captions, the SRT and WebVTT files and the transcript. Every reader starts
// from a project's words, which already carry the user's caption corrections (applyEdits), and goes
// through captionWords, so all of them show the same corrected, cleaned words in the same phrases.
namespace orvane {

inline constexpr std::size_t kCaptionPhraseWords = 5;
// How early a word may start and still count in a highlight or clip (the recogniser's rounding).
inline constexpr double kCaptionWordSlackSeconds = 0.05;

// Word text fit to show on a caption line. Broken UTF-8 and control characters (C0, DEL, C1, and
// U+FFFE and U+FFFF, which no document may hold) are removed; each run of white space (line breaks,
// tabs and the Unicode spaces) becomes one ASCII space, and none is left at either end. Empty when
// nothing showable is left. Escaping for a file format is the writer's, on this text.
std::string captionText(std::string_view text);

// A transcript word as the captions show it.
struct CaptionWord {
    // captionText of the word, never empty.
    std::string text;
    // Finite, start <= end.
    double start = 0.0;
    double end = 0.0;
    // The segment shown at the word's middle (segmentIndexShownAt); absent without segments.
    std::optional<std::size_t> segment;

    bool operator==(const CaptionWord&) const = default;
};

// Where a phrase lies in CaptionWords::words.
struct CaptionPhraseSpan {
    std::size_t first = 0;
    std::size_t count = 0;
};

struct CaptionWords {
    // The transcript's showable words, in its order.
    std::vector<CaptionWord> words;
    // Consecutive words with the same segment form a run; each run is cut into blocks of five
    // aligned at its first word. The phrases cover `words` in order.
    std::vector<CaptionPhraseSpan> phrases;
    // Words left out because a time is not a number or the word ends before it starts.
    std::size_t badTimes = 0;

    std::span<const CaptionWord> phrase(std::size_t index) const;
};

// The words of a transcript in phrases. Words without showable text are left out silently, words
// with bad times are left out and counted; neither breaks a run.
CaptionWords captionWords(std::span<const TranscriptWord> transcript, std::span<const CameraSwitchSegment> segments);

// The phrases as a highlight or clip [start, end) holds them: each phrase's words that start inside
// it (up to kCaptionWordSlackSeconds early), phrases left without words dropped. Phrases keep the
// episode's alignment, so a span starting inside a phrase opens with the rest of that phrase.
std::vector<std::vector<CaptionWord>> captionPhrasesWithin(const CaptionWords& words, double start, double end);

// The word the preview's caption marks at `seconds`. The candidates are the words said while the
// segment shown at `seconds` is on screen, or every word when that segment has none (always every
// word without segments); the word is the first candidate whose span holds `seconds` (both ends
// inclusive), else the last candidate begun. Absent when no candidate has begun.
struct CaptionWordAt {
    std::size_t phrase = 0;
    // Index into CaptionWords::words.
    std::size_t word = 0;
};
std::optional<CaptionWordAt> captionWordAt(const CaptionWords& words, std::span<const CameraSwitchSegment> segments,
                                           double seconds);

// The words' text joined with single spaces: a phrase as one line.
std::string joinedCaptionText(std::span<const CaptionWord> words);

// The phrase's words carrying an edited line's words, each keeping its time. A line with as many
// words as the phrase gives one to each; a word whose own text holds spaces takes as many as it
// had when the line keeps that shape. Absent otherwise, since a word without its own time cannot
// be placed.
std::optional<std::vector<CaptionWord>> correctedPhrase(std::span<const CaptionWord> phrase, std::string_view editedLine);

} // namespace orvane
