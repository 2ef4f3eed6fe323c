#pragma once

#include "AnalysisTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvane::tessaly {

// How rare each word is across the episode's shots, for picking the words that set a clip apart.
std::map<std::string, double> inverseShotFrequency(const std::vector<Word>& words, const std::vector<Segment>& segments);

// A title a person would post: a short complete phrase the speaker said in the clip (3 to 7 words
// inside one run of speech between pauses, beginning and ending on words that do not dangle), a
// question when the clip answers one (`opensAnsweredQuestion` marks the words that open a question
// someone else answers; the same size as `clipWords` or empty), else the phrase with the most
// distinctive words, capitalised as a title. "Highlight <rank>" when nothing reads as a phrase.
std::string clipTitle(const std::vector<Word>& clipWords, const std::vector<bool>& opensAnsweredQuestion,
                      const std::map<std::string, double>& rarity, std::int64_t rank);

// The opening words in typographic quotes, ending with an ellipsis: “So here is the thing…”.
std::string clipHook(const std::vector<Word>& clipWords);

// One sentence naming the features that made the clip score, strongest first.
std::string clipReason(const std::vector<std::string>& features);

} // namespace orvane::tessaly
