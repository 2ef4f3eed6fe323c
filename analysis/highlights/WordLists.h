#pragma once

#include <string>
#include <string_view>

namespace orvane::tessaly {

// Lower-case letters and digits of a word, without punctuation.
std::string normalisedWord(std::string_view word);

bool isStopWord(std::string_view word);     // words too common to name a clip
bool isNumberWord(std::string_view word);   // "seven", "hundred", "percent", "2024"
bool isStrongWord(std::string_view word);   // emphatic words that lift a moment
bool isQuestionOpener(std::string_view word); // words that open a question
bool canBeginPhrase(std::string_view word);   // not "the", "and", "of", ...
bool canEndPhrase(std::string_view word);     // nor "is", "we", "very", ... left waiting for more
bool isMinorTitleWord(std::string_view word); // kept lower case inside a title: "of", "the", ...

} // namespace orvane::tessaly
