#pragma once

#include "AnalysisTypes.h"

#include <map>
#include <string>
#include <vector>

namespace orvane::tessaly {

// How rare each word is across the episode's shots, for picking the words that set a clip apart.
std::map<std::string, double> inverseShotFrequency(const std::vector<Word>& words, const std::vector<Segment>& segments);

// A short headline from the clip's most distinctive words, in title case.
std::string clipTitle(const std::vector<Word>& clipWords, const std::map<std::string, double>& rarity, double startSeconds);

// The opening words in typographic quotes, ending with an ellipsis: “So here is the thing…”.
std::string clipHook(const std::vector<Word>& clipWords);

// One sentence naming the features that made the clip score, strongest first.
std::string clipReason(const std::vector<std::string>& features);

} // namespace orvane::tessaly
