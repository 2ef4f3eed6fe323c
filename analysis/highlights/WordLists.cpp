/*
 * Classifies normalised words against fixed word lists: stop words, number words, strong words,
 * question openers, words that cannot begin or end a phrase, and words left lower case in titles.
 * Each list is sorted once into a copy and searched with binary search. The match is exact and
 * case-sensitive, so callers pass the result of normalisedWord. canBeginPhrase and canEndPhrase
 * combine lists by negation, so an unlisted word may both begin and end a phrase.
 */
#include "WordLists.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace orvane::tessaly {

namespace {

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& sorted, std::string_view word)
{
    // Needs `sorted` in ascending order. Only the sorted copies below are passed in.
    return std::binary_search(sorted.begin(), sorted.end(), word);
}

// Each list is kept in sorted order for binary search.
constexpr std::array<std::string_view, 95> kStopWords = {
    "a", "about", "after", "again", "all", "also", "am", "an", "and", "any", "are", "as", "at", "be", "because",
    "been", "before", "but", "by", "can", "could", "did", "do", "does", "doing", "don't", "down", "each", "for",
    "from", "get", "go", "going", "got", "had", "has", "have", "he", "her", "here", "him", "his", "how", "i",
    "i'm", "if", "in", "into", "is", "it", "it's", "its", "just", "know", "like", "me", "more", "my", "no", "not",
    "now", "of", "off", "oh", "on", "one", "or", "our", "out", "really", "right", "so", "some", "that", "that's",
    "the", "their", "them", "then", "there", "they", "this", "to", "up", "was", "we", "well", "were", "what",
    "when", "with", "would", "yeah", "you", "your"};

// Digit strings are accepted by isNumberWord itself. This list adds spelled numbers, ordinals, and
// units such as "percent", "dollars" and "hours".
constexpr std::array<std::string_view, 42> kNumberWords = {
    "billion", "dollars", "double", "eight", "eighteen", "eighty", "eleven", "fifteen", "fifty", "five", "forty",
    "four", "fourteen", "half", "hundred", "million", "nine", "nineteen", "ninety", "percent", "seven",
    "seventeen", "seventy", "six", "sixteen", "sixty", "ten", "thirteen", "thirty", "thousand", "three",
    "times", "triple", "twelve", "twenty", "two", "zero", "first", "second", "third", "hours", "minutes"};

constexpr std::array<std::string_view, 44> kStrongWords = {
    "absolutely", "amazing", "best", "biggest", "broke", "changed", "completely", "crazy", "disaster", "easy",
    "entire", "every", "everything", "fail", "failed", "fear", "free", "huge", "impossible", "incredible",
    "insane", "love", "mistake", "money", "never", "nobody", "nothing", "problem", "real", "secret", "simple",
    "stop", "success", "terrible", "truth", "wrong", "worst", "hate", "always", "important", "lost", "win",
    "won", "killed"};

// isQuestionOpener alone does not make a question: Highlights also requires the word to open a
// sentence and get a quick answer.
constexpr std::array<std::string_view, 16> kQuestionOpeners = {
    "are", "can", "could", "did", "do", "does", "how", "is", "should", "what", "when", "where", "which", "who",
    "why", "would"};

// Words a phrase cannot begin or end on without dangling: "the", "and", "of" and their kin.
constexpr std::array<std::string_view, 30> kDanglingWords = {
    "a", "an", "and", "as", "at", "because", "but", "by", "for", "from", "her", "his", "if", "in", "into", "its",
    "my", "nor", "of", "on", "or", "our", "so", "than", "that", "the", "their", "to", "with", "your"};

// Words that leave a phrase waiting for more when it ends on them: pronouns and auxiliaries
// before their verb, determiners before their noun, verbs before their object.
constexpr std::array<std::string_view, 61> kOpenEndWords = {
    "about", "am", "another", "any", "are", "be", "been", "can", "could", "did", "do", "does", "don't", "each",
    "every", "get", "give", "had", "has", "have", "he", "how", "i", "i'm", "is", "it's", "just", "like", "little",
    "make", "more", "most", "need", "no", "not", "other", "really", "she", "should", "some", "such", "take",
    "that's", "there's", "these", "they", "they're", "this", "those", "very", "want", "was", "we", "we're",
    "were", "what", "when", "where", "which", "will", "would"};

// Written in lower case inside a title.
constexpr std::array<std::string_view, 16> kMinorTitleWords = {
    "a", "an", "and", "as", "at", "but", "by", "for", "from", "in", "nor", "of", "on", "or", "the", "to"};

// Takes the list by value and returns it sorted, leaving the declared list untouched. std::sort is
// usable in a constexpr function from C++20.
template <std::size_t N>
constexpr std::array<std::string_view, N> sortedCopy(std::array<std::string_view, N> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// These copies are built once, when the program starts, and every lookup below reads them.
const auto kSortedStop = sortedCopy(kStopWords);
const auto kSortedNumbers = sortedCopy(kNumberWords);
const auto kSortedStrong = sortedCopy(kStrongWords);
const auto kSortedQuestions = sortedCopy(kQuestionOpeners);
const auto kSortedDangling = sortedCopy(kDanglingWords);
const auto kSortedOpenEnds = sortedCopy(kOpenEndWords);
const auto kSortedMinor = sortedCopy(kMinorTitleWords);

} // namespace

// Keeps letters, digits and apostrophes, lower-cased. For example, "Don't!" becomes "don't" and
// "2,024" becomes "2024", so contractions still match list entries such as "i'm". The unsigned
// char cast keeps isalnum and tolower defined for bytes above 127.
std::string normalisedWord(std::string_view word)
{
    std::string result;
    for (char c : word) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '\'') result += static_cast<char>(std::tolower(u));
    }
    return result;
}

bool isStopWord(std::string_view word) { return contains(kSortedStop, word); }

bool isNumberWord(std::string_view word)
{
    // A nonempty all-digit string counts as a number before the list is searched. The empty string
    // falls through to the list and is not found.
    if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return true;
    return contains(kSortedNumbers, word);
}

bool isStrongWord(std::string_view word) { return contains(kSortedStrong, word); }

bool isQuestionOpener(std::string_view word) { return contains(kSortedQuestions, word); }

bool canBeginPhrase(std::string_view word) { return !contains(kSortedDangling, word); }

// A word may end a phrase only if it is in neither the dangling list nor the open-end list.
bool canEndPhrase(std::string_view word) { return !contains(kSortedDangling, word) && !contains(kSortedOpenEnds, word); }

bool isMinorTitleWord(std::string_view word) { return contains(kSortedMinor, word); }

} // namespace orvane::tessaly
