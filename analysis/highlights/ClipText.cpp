/*
 * Finds a short spoken title for a clip, plus a quoted opening hook and a sentence listing why it
 * was chosen. Word rarity comes from how many shots use a word. Title candidates are 3 to 7
 * consecutive words inside runs of speech without a pause. Each candidate is filtered and scored
 * on its edge words, its content words and their rarity, how it sits against the pauses, and
 * whether it opens a question. The best candidate is title-cased, and a numbered "Highlight" label
 * is used when no candidate qualifies.
 */
#include "ClipText.h"

#include "WordLists.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>

namespace orvane::tessaly {

namespace {
constexpr std::size_t kMinTitleWords = 3;
constexpr std::size_t kMaxTitleWords = 7;
constexpr double kIdealTitleWords = 5.0;
constexpr double kPhrasePauseSeconds = 0.15; // the recogniser's words run on without a gap inside a phrase
constexpr std::size_t kHookWords = 10;
constexpr std::size_t kMinContentWordLength = 3;
} // namespace

// Words and segments must both be in time order. Each word counts toward the first segment whose
// end comes after the word's start, and words after the last segment count toward none. For
// example, with 9 shots, a word in one shot scores log(10) ≈ 2.30 and a word in all nine scores
// log(10/9) ≈ 0.105, so the value stays above zero.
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

namespace {

// A candidate title. When question is set, the title gets a "?" and the span gets a large score
// bonus.
struct TitleSpan {
    std::size_t first = 0;
    std::size_t last = 0; // inclusive
    bool question = false;
    double score = 0.0;
};

// Runs of speech between pauses of at least kPhrasePauseSeconds: [first, last) word indexes.
std::vector<std::pair<std::size_t, std::size_t>> spokenRuns(const std::vector<Word>& words)
{
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    std::size_t begin = 0;
    // A run breaks where the gap from one word's end to the next word's start reaches
    // kPhrasePauseSeconds. For example, a 0.2 s gap splits the run and a 0.1 s gap does not.
    for (std::size_t i = 1; i <= words.size(); ++i)
        if (i == words.size() || words[i].start - words[i - 1].end >= kPhrasePauseSeconds) {
            if (i > begin) runs.emplace_back(begin, i);
            begin = i;
        }
    return runs;
}

// How well words[first..last] of the run [runBegin, runEnd) reads as a title; nothing when it does not.
std::optional<TitleSpan> judgeSpan(const std::vector<std::string>& plain, const std::vector<bool>& opensQuestion,
                                   const std::map<std::string, double>& rarity, std::size_t runBegin,
                                   std::size_t runEnd, std::size_t first, std::size_t last)
{
    if (!canBeginPhrase(plain[first]) || !canEndPhrase(plain[last])) return std::nullopt;
    std::size_t content = 0;
    double distinct = 0.0;
    for (std::size_t i = first; i <= last; ++i) {
        if (plain[i].empty() || (i > first && plain[i] == plain[i - 1])) return std::nullopt; // "the the"
        // Words under kMinContentWordLength letters and stop words are not content. Each content
        // word adds its rarity, and a word missing from the table adds 1.
        if (plain[i].size() < kMinContentWordLength || isStopWord(plain[i])) continue;
        ++content;
        const auto found = rarity.find(plain[i]);
        distinct += found == rarity.end() ? 1.0 : found->second;
    }
    if (content == 0) return std::nullopt;
    // A phrase holds on to at least one of the pauses around it, else it is a piece of one; the
    // pause before it counts more, a sentence's opening being the likelier whole thought.
    // Words that dangle ("and the ...", "... of") between the pause and the phrase do not count.
    bool opensRun = true;
    // The span opens its run only if no word between the run's start and the span could itself
    // begin a phrase.
    for (std::size_t i = runBegin; i < first && opensRun; ++i) opensRun = !canBeginPhrase(plain[i]);
    bool endsRun = true;
    for (std::size_t i = last + 1; i < runEnd && endsRun; ++i) endsRun = !canEndPhrase(plain[i]) && !canBeginPhrase(plain[i]);
    if (!opensRun && !endsRun) return std::nullopt;
    // A span counts as a question only when it opens its run and the flag at its first word is
    // set.
    TitleSpan span{first, last, opensRun && first < opensQuestion.size() && opensQuestion[first]};
    const double words = static_cast<double>(last - first + 1);
    // For example, five words that open the run but do not end it, with two content words of mean
    // rarity 1.2, score 1.0 + 0.8 + 0.6 = 2.4. The question bonus of 3.0 exceeds the 2.8 that the
    // pause terms and the content-count term can give together.
    span.score = (opensRun ? 1.0 : 0.0) + (endsRun ? 0.6 : 0.0) + 0.4 * static_cast<double>(std::min<std::size_t>(content, 3)) +
                 0.5 * distinct / static_cast<double>(content) + (span.question ? 3.0 : 0.0) -
                 0.1 * std::abs(words - kIdealTitleWords);
    return span;
}

std::string titleCase(const std::vector<Word>& words, const std::vector<std::string>& plain, const TitleSpan& span)
{
    std::string title;
    for (std::size_t i = span.first; i <= span.last; ++i) {
        std::string word = words[i].text;
        const bool minor = i != span.first && i != span.last && isMinorTitleWord(plain[i]);
        if (plain[i] == "i" || plain[i].rfind("i'", 0) == 0)
            word[0] = 'I';
        else if (!minor)
            word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        title += (title.empty() ? "" : " ") + word;
    }
    return span.question ? title + "?" : title;
}

} // namespace

std::string clipTitle(const std::vector<Word>& clipWords, const std::vector<bool>& opensAnsweredQuestion,
                      const std::map<std::string, double>& rarity, std::int64_t rank)
{
    std::vector<std::string> plain;
    plain.reserve(clipWords.size());
    for (const auto& word : clipWords) plain.push_back(normalisedWord(word.text));
    std::optional<TitleSpan> best;
    for (const auto& [runBegin, runEnd] : spokenRuns(clipWords))
        for (std::size_t first = runBegin; first < runEnd; ++first)
            for (std::size_t last = first + kMinTitleWords - 1; last < runEnd && last < first + kMaxTitleWords; ++last) {
                const auto span = judgeSpan(plain, opensAnsweredQuestion, rarity, runBegin, runEnd, first, last);
                // The earliest of equals: the clip's own opening is what a viewer hears first.
                if (span && (!best || span->score > best->score)) best = span;
            }
    // The fallback when no span in any run passes judgeSpan, for example when every run is shorter
    // than kMinTitleWords.
    if (!best) return "Highlight " + std::to_string(rank);
    return titleCase(clipWords, plain, *best);
}

// The first ten words at most, joined by spaces and wrapped in curly quotes. The closing ellipsis
// is added even when the clip has fewer words. toupper changes only a single-byte first letter.
std::string clipHook(const std::vector<Word>& clipWords)
{
    if (clipWords.empty()) return {};
    std::string text;
    for (std::size_t i = 0; i < clipWords.size() && i < kHookWords; ++i) text += (i ? " " : "") + clipWords[i].text;
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return "\u201C" + text + "\u2026\u201D";
}

// For example, {"a", "b", "c"} gives "Chosen for a, b and c.", and a single feature gives "Chosen
// for a."
std::string clipReason(const std::vector<std::string>& features)
{
    if (features.empty()) return "Steady stretch of conversation with clean pauses at both ends.";
    std::string list = features[0];
    for (std::size_t i = 1; i < features.size(); ++i) list += (i + 1 == features.size() ? " and " : ", ") + features[i];
    return "Chosen for " + list + ".";
}

} // namespace orvane::tessaly
