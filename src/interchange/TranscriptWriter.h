#pragma once

#include "SpokenWords.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// One speaker's uninterrupted run of words.
struct SpeakerTurn {
    std::string speaker;
    std::span<const SpokenWord> words;
};

// Consecutive words of one speaker form a turn; pauses do not end it.
std::vector<SpeakerTurn> speakerTurns(std::span<const SpokenWord> words);

// Plain text: one paragraph per turn, "[hh:mm:ss] Speaker A: words…", paragraphs separated by a
// blank line (more hour digits past 99 hours). No words give an empty document.
std::string buildTranscriptText(std::span<const SpokenWord> words);

// UTF-8 JSON: {"title", "turns": [{"speaker", "start", "end", "text", "words": [{"text",
// "start", "end"}]}]}, times in seconds.
std::string buildTranscriptJson(std::string_view title, std::span<const SpokenWord> words);

} // namespace orvane
