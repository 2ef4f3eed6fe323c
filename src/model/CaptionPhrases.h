#pragma once

#include "TranscriptWord.h"

#include <optional>
#include <string>
#include <vector>

namespace orvane {

// Phrases of a highlight's transcript for the caption editor: consecutive blocks of up to five
// words across the highlight. The preview and the burned-in captions also start a block at each
// change of speaker, so their blocks differ where a highlight holds one.
inline constexpr std::size_t kCaptionPhraseWords = 5;
// How far a word may reach outside the span it is counted in (rounding of the recogniser's times).
inline constexpr double kCaptionWordSlackSeconds = 0.05;

// The words lying inside [start, end] (a few hundredths of slack), in blocks of up to five.
std::vector<std::vector<TranscriptWord>> captionPhrases(const std::vector<TranscriptWord>& words, double start,
                                                        double end);

// The words of a phrase as one line of text, separated by single spaces.
std::string phraseText(const std::vector<TranscriptWord>& phrase);

// The phrase's words carrying the edited line's words, each keeping its time. Absent when the line
// holds a different number of words, since a word without its own time cannot be placed.
std::optional<std::vector<TranscriptWord>> correctedPhrase(const std::vector<TranscriptWord>& phrase,
                                                           const std::string& editedLine);

} // namespace orvane
