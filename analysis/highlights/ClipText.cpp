#include "ClipText.h"

#include "ClockText.h"
#include "WordLists.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace orvane::tessaly {

namespace {
constexpr std::size_t kTitleWords = 3;
constexpr std::size_t kHookWords = 10;
constexpr std::size_t kMinTitleWordLength = 4;
} // namespace

std::map<std::string, double> inverseShotFrequency(const std::vector<Word>& words, const std::vector<Segment>& segments)
{
    std::map<std::string, int> shotsWithWord;
    std::size_t next = 0;
    for (const auto& segment : segments) {
        std::set<std::string> seen;
        for (; next < words.size() && words[next].start < segment.end; ++next) seen.insert(normalisedWord(words[next].text));
        for (const auto& word : seen) ++shotsWithWord[word];
    }
    std::map<std::string, double> rarity;
    const double shots = static_cast<double>(std::max<std::size_t>(1, segments.size()));
    for (const auto& [word, count] : shotsWithWord) rarity[word] = std::log((shots + 1.0) / count);
    return rarity;
}

std::string clipTitle(const std::vector<Word>& clipWords, const std::map<std::string, double>& rarity, double startSeconds)
{
    std::map<std::string, double> weight;
    std::map<std::string, std::size_t> firstSeen;
    for (std::size_t i = 0; i < clipWords.size(); ++i) {
        const std::string word = normalisedWord(clipWords[i].text);
        if (word.size() < kMinTitleWordLength || isStopWord(word)) continue;
        const auto found = rarity.find(word);
        weight[word] += found == rarity.end() ? 1.0 : found->second + 0.1;
        firstSeen.try_emplace(word, i);
    }
    std::vector<std::pair<std::string, double>> ranked(weight.begin(), weight.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (ranked.size() > kTitleWords) ranked.resize(kTitleWords);
    // Keep the chosen words in spoken order so the title reads naturally.
    std::sort(ranked.begin(), ranked.end(), [&](const auto& a, const auto& b) { return firstSeen[a.first] < firstSeen[b.first]; });

    std::string title;
    for (auto [word, score] : ranked) {
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        title += (title.empty() ? "" : " ") + word;
    }
    if (!title.empty()) return title;
    return "Moment at " + bareMinutesSecondsText(startSeconds);
}

std::string clipHook(const std::vector<Word>& clipWords)
{
    if (clipWords.empty()) return {};
    std::string text;
    for (std::size_t i = 0; i < clipWords.size() && i < kHookWords; ++i) text += (i ? " " : "") + clipWords[i].text;
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return "\u201C" + text + "\u2026\u201D";
}

std::string clipReason(const std::vector<std::string>& features)
{
    if (features.empty()) return "Steady stretch of conversation with clean pauses at both ends.";
    std::string list = features[0];
    for (std::size_t i = 1; i < features.size(); ++i) list += (i + 1 == features.size() ? " and " : ", ") + features[i];
    return "Chosen for " + list + ".";
}

} // namespace orvane::tessaly
