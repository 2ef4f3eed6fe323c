// Highlight titles on what the recogniser heard in the tuning test episodes: a phrase said in the
// clip, never words picked from all over it.
#include "ClipText.h"
#include "WordLists.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace orvane::tessaly {
namespace {

// The title's words, lower case, without its "?".
std::vector<std::string> titleWords(std::string title)
{
    // The "?" comes off before normalising, so the last word can match the recogniser's plain
    // word.
    if (!title.empty() && title.back() == '?') title.pop_back();
    std::vector<std::string> words;
    // Reading with >> splits on any run of whitespace, so no empty words come out.
    std::istringstream in(title);
    for (std::string word; in >> word;) words.push_back(normalisedWord(word));
    return words;
}

// Whether `title` is words[i..i+n) for some i: said in one go, in the clip.
bool saidInOneGo(const std::vector<std::string>& title, const std::vector<Word>& words)
{
    // Writing the bound as i + size <= words.size() keeps the unsigned subtraction from wrapping
    // when the title is longer than the clip. In that case the loop never runs and the function
    // returns false.
    for (std::size_t i = 0; i + title.size() <= words.size(); ++i) {
        bool same = true;
        // Both sides are normalised, so a capitalised title word such as "Why" matches the heard
        // "why". The && same test stops at the first mismatch.
        for (std::size_t k = 0; k < title.size() && same; ++k) same = normalisedWord(words[i + k].text) == title[k];
        if (same) return true;
    }
    return false;
}

struct TitleCase {
    const char* name;
    std::vector<Word> words;
    // npos is used because it can never be a real word index.
    std::size_t questionAt; // index of a word opening a question someone answers; npos for none
    // The exact title expected, capitals and "?" included.
    const char* title;
};

// Each case runs clipTitle with highlight number 3. Every title that is not the numbered fallback
// must be 3 to 7 words long and must appear in the transcript as one unbroken run. It must also
// begin and end on words allowed at the ends of a phrase.
TEST(ClipTitle, APhraseTheSpeakerSaidOnRealTranscripts)
{
    // The same npos marks a case with no question.
    constexpr std::size_t none = std::string::npos;
    // tune-mf, its first highlight (24.8 to 56.7 s); it opens on a question the other speaker answers.
    const std::vector<Word> firstHighlight = {
        {"why", 24.78, 24.99}, {"does", 24.99, 25.23}, {"the", 25.23, 25.34}, {"old", 25.34, 25.5},
        {"younger", 25.5, 25.79}, {"than", 25.79, 25.96}, {"one", 25.96, 26.18}, {"and", 26.18, 26.33},
        {"that", 26.33, 26.44}, {"the", 26.44, 26.57}, {"cut", 26.57, 26.93}, {"sure", 27.46, 27.97},
        {"white", 28.41, 28.68}, {"oct", 28.68, 29.03}, {"right", 29.03, 29.5}, {"until", 29.97, 30.35},
        {"you", 30.35, 30.47}, {"free", 30.47, 30.68}, {"and", 30.76, 30.94}, {"we", 30.94, 31.06},
        {"time", 31.06, 31.47}, {"maybe", 31.73, 32.28}, {"it", 32.42, 32.62}, {"depends", 32.62, 33.33},
        {"how", 33.68, 33.81}, {"it", 33.81, 33.9}, {"this", 33.9, 34.22}, {"season", 34.22, 34.58},
        {"promptly", 34.58, 35.03}, {"on", 35.03, 35.15}, {"a", 35.15, 35.21}, {"piece", 35.21, 35.39},
        {"of", 35.39, 35.72}, {"woman's", 35.91, 36.36}, {"deleted", 36.36, 36.89}, {"and", 36.89, 37.04},
        {"even", 37.18, 37.5}, {"a", 37.5, 37.54}, {"secret", 37.54, 37.93}, {"split", 37.93, 38.22},
        {"make", 38.22, 38.41}, {"the", 38.41, 38.51}, {"opening", 38.51, 38.83}, {"line", 38.83, 39.2},
        {"nobody", 39.43, 39.95}, {"talks", 39.95, 40.38}, {"about", 40.38, 40.76}, {"that", 40.76, 40.89},
        {"didn't", 40.89, 41.24}, {"cost", 41.24, 41.66}, {"of", 41.66, 41.82}, {"a", 41.82, 41.94},
        {"planning", 41.94, 42.35}, {"to", 42.35, 42.46}, {"our", 42.46, 42.66}, {"cameras", 42.66, 43.13},
        {"to", 43.13, 43.28}, {"a", 43.28, 43.36}, {"cloud", 43.36, 43.79}, {"service", 43.79, 44.4},
        {"member", 44.65, 45.21}, {"that", 45.36, 45.53}, {"freedom", 45.53, 45.93}, {"of", 45.93, 46.04},
        {"working", 46.04, 46.52}, {"out", 46.52, 46.68}, {"though", 46.68, 46.97}, {"it's", 46.97, 47.13},
        {"too", 47.13, 47.37}, {"important", 47.37, 48.14}, {"to", 48.14, 48.29}, {"us", 48.29, 48.53},
        {"yes", 48.98, 49.33}, {"all", 49.42, 49.67}, {"that", 49.67, 49.81}, {"for", 49.81, 49.99},
        {"him", 49.99, 50.18}, {"yes", 50.43, 50.92}, {"all", 51.06, 51.36}, {"the", 51.36, 51.47},
        {"time", 51.47, 52.02}, {"couch", 52.38, 52.73}, {"and", 52.73, 52.92}, {"on", 52.92, 53.07},
        {"to", 53.07, 53.21}, {"what", 53.21, 53.35}, {"streets", 53.35, 53.8}, {"not", 53.8, 53.95},
        {"old", 53.95, 54.18}, {"and", 54.18, 54.34}, {"i'm", 54.34, 54.49}, {"an", 54.49, 54.58},
        {"old", 54.58, 54.69}, {"people", 54.69, 55.07}, {"you", 55.22, 55.34}, {"want", 55.34, 55.71},
        {"that", 55.71, 55.92}, {"and", 55.92, 56.21}};
    // The first two cases share one clip. With the question at word 0, the title is that
    // question's opening, "Why Does the Old Younger?". Without it, a phrase from the middle of the
    // clip is chosen instead. The last two cases both fall back to "Highlight 3", the number
    // passed to clipTitle.
    const std::vector<TitleCase> cases = {
        {"question answered", firstHighlight, 0, "Why Does the Old Younger?"},
        {"same clip, no question", firstHighlight, none, "Until You Free and We Time"},
        // tune-mf, its second highlight (61.7 to 83.1 s).
        {"second highlight", {
         {"that", 61.71, 62.06}, {"i'm", 62.06, 62.24}, {"we're", 62.24, 62.42}, {"surprised", 62.42, 63.07},
         {"me", 63.07, 63.23}, {"with", 63.23, 63.39}, {"my", 63.39, 63.5}, {"first", 63.5, 63.92},
         {"saw", 63.92, 64.22}, {"it", 64.22, 64.42}, {"we", 64.55, 64.71}, {"stopped", 64.71, 65.27},
         {"chasing", 65.27, 65.81}, {"on", 65.81, 65.94}, {"every", 65.94, 66.23}, {"and", 67.01, 67.22},
         {"started", 67.22, 67.73}, {"telling", 67.73, 68.17}, {"the", 68.17, 68.28}, {"truth", 68.31, 68.67},
         {"about", 68.67, 69.04}, {"money", 69.04, 69.44}, {"what's", 69.56, 69.83}, {"changed", 69.83, 70.38},
         {"between", 70.38, 70.84}, {"both", 70.84, 71.1}, {"two", 71.1, 71.35}, {"seasons", 71.35, 72},
         {"when", 72.54, 72.77}, {"you", 72.77, 72.9}, {"illegal", 72.9, 73.35}, {"when", 73.35, 73.57},
         {"you", 73.57, 73.68}, {"two", 73.68, 73.81}, {"are", 73.81, 73.94}, {"full", 73.94, 74.17},
         {"really", 74.41, 74.64}, {"come", 74.64, 74.83}, {"with", 74.83, 75.03}, {"me", 75.03, 75.14},
         {"all", 75.14, 75.27}, {"the", 75.27, 75.37}, {"ultimate", 75.37, 75.82}, {"commit", 75.82, 76.14},
         {"for", 76.14, 76.29}, {"health", 76.29, 76.59}, {"and", 76.59, 76.74}, {"the", 76.74, 76.88},
         {"episode", 76.88, 77.3}, {"field", 77.3, 77.65}, {"little", 77.65, 77.85}, {"tight", 77.85, 78.35},
         {"end", 78.35, 78.51}, {"when", 78.51, 78.65}, {"we", 78.65, 78.79}, {"cannot", 78.79, 79.17},
         {"live", 79.17, 79.36}, {"for", 79.36, 79.6}, {"for", 79.6, 79.73}, {"pull", 79.73, 80.02},
         {"the", 80.02, 80.18}, {"like", 80.21, 80.46}, {"that", 80.46, 80.63}, {"and", 80.63, 80.8},
         {"the", 80.8, 80.98}, {"mentality", 80.98, 81.39}, {"fully", 81.39, 81.71}, {"complete", 81.71, 82.04},
         {"knew", 82.04, 82.22}, {"anything", 82.22, 82.68}},
         none, "Started Telling the Truth"},
        // tune-noisy (10 dB under room noise), its first 20 s.
        {"noisy", {
         {"legal", 0.82, 1.07}, {"the", 1.07, 1.33}, {"real", 1.33, 1.58}, {"question", 1.61, 2.05},
         {"that", 2.24, 2.33}, {"we'll", 2.33, 2.57}, {"on", 2.57, 2.78}, {"the", 2.78, 2.98},
         {"family", 3.42, 3.87}, {"we", 3.87, 4.11}, {"value", 4.15, 4.4}, {"of", 4.4, 4.57}, {"health", 4.6, 4.94},
         {"and", 4.94, 5.16}, {"fifth", 5.16, 5.4}, {"on", 5.49, 5.71}, {"the", 5.74, 5.87}, {"i", 5.95, 6.19},
         {"within", 6.33, 6.75}, {"the", 6.93, 7.06}, {"house", 7.06, 7.37}, {"and", 7.37, 7.61},
         {"bought", 7.61, 7.83}, {"me", 7.83, 7.95}, {"of", 8.03, 8.17}, {"when", 8.17, 8.36}, {"you", 8.36, 8.55},
         {"hand", 8.55, 8.87}, {"it", 8.87, 8.96}, {"being", 8.96, 9.23}, {"really", 9.74, 9.95},
         {"come", 9.95, 10.14}, {"with", 10.14, 10.25}, {"the", 10.34, 10.41}, {"old", 10.41, 10.57},
         {"the", 10.57, 10.65}, {"emblem", 10.65, 11.02}, {"of", 11.02, 11.14}, {"my", 11.23, 11.6},
         {"own", 11.6, 11.7}, {"the", 12.04, 12.12}, {"episode", 12.12, 12.5}, {"feel", 12.59, 12.83},
         {"when", 12.83, 13.07}, {"i", 13.07, 13.32}, {"am", 13.32, 13.74}, {"afraid", 13.74, 14.05},
         {"the", 14.05, 14.17}, {"on", 14.2, 14.38}, {"the", 14.38, 14.49}, {"thirty", 14.67, 15},
         {"fifth", 15, 15.22}, {"that", 15.31, 15.49}, {"of", 15.49, 15.6}, {"all", 15.6, 15.7},
         {"been", 15.7, 15.87}, {"found", 15.87, 16.21}, {"that", 16.35, 16.47}, {"month", 16.47, 16.74},
         {"on", 16.74, 16.89}, {"it", 16.89, 16.99}, {"the", 17.54, 17.67}, {"thin", 17.67, 18.05},
         {"kind", 18.19, 18.55}, {"of", 18.6, 18.92}, {"it", 18.92, 19.02}, {"live", 19.3, 19.5},
         {"on", 19.5, 19.69}, {"my", 19.69, 19.95}},
         none, "Legal the Real Question"},
        // Words that never make a phrase: fillers, dangling words, a run of one word each.
        {"nothing reads as a phrase", {{"and", 1.0, 1.2}, {"the", 1.5, 1.7}, {"of", 2.0, 2.2}, {"um", 2.5, 2.7},
                                       {"so", 3.0, 3.1}, {"yeah", 3.4, 3.6}},
         none, "Highlight 3"},
        {"no words", {}, none, "Highlight 3"},
    };
    // An empty rarity map gives no word a rarity figure, so these titles rest on the phrase rules
    // and the question flags.
    const std::map<std::string, double> rarity;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One flag per word, all false unless the case names a question's opening word.
        std::vector<bool> question(c.words.size(), false);
        // Only the one named word is flagged, even though a question runs on past it.
        if (c.questionAt != none) question[c.questionAt] = true;
        const std::string title = clipTitle(c.words, question, rarity, 3);
        EXPECT_EQ(title, c.title);
        // rfind with position 0 tests whether the title starts with "Highlight "; a fallback title
        // was never said, so the phrase checks below do not apply to it.
        if (title.rfind("Highlight ", 0) == 0) continue;
        const auto words = titleWords(title);
        EXPECT_GE(words.size(), 3u);
        EXPECT_LE(words.size(), 7u);
        // Because the title is checked word for word against c.words, a title assembled from words
        // scattered across the clip fails here.
        EXPECT_TRUE(saidInOneGo(words, c.words)) << title;
        // The checks run on the normalised first and last words, so a capitalised title word is
        // judged as it was heard.
        EXPECT_TRUE(canBeginPhrase(words.front()) && canEndPhrase(words.back())) << title;
    }
}

// Built from said words, capitalised as a title: minor words stay lower case inside it, "i" is
// "I", a question ends with "?"; the question wins over a more distinctive phrase, and a
// phrase that only starts or ends on "the", "and" or "of" is cut to the words that do not dangle.
TEST(ClipTitle, CapitalisedAsATitleQuestionsFirstNoDanglingEnds)
{
    // Words 0 to 8 run "and the secret of a great opening line of". After a 0.8 s gap, words 9 to
    // 15 ask "what did i learn from season one".
    const std::vector<Word> words = {
        {"and", 0.0, 0.2},     {"the", 0.2, 0.4},      {"secret", 0.4, 0.8}, {"of", 0.8, 0.9},
        {"a", 0.9, 1.0},       {"great", 1.0, 1.3},    {"opening", 1.3, 1.7}, {"line", 1.7, 2.0},
        {"of", 2.0, 2.2},      {"what", 3.0, 3.2},     {"did", 3.2, 3.4},    {"i", 3.4, 3.5},
        {"learn", 3.5, 3.8},   {"from", 3.8, 4.0},     {"season", 4.0, 4.4}, {"one", 4.4, 4.6}};
    // Only words of the first stretch are given rarity figures, so the first stretch is the more
    // distinctive phrase.
    const std::map<std::string, double> rarity = {{"secret", 3.0}, {"opening", 3.0}, {"line", 2.0}};
    // The question list passed here is empty, with no flag per word. The leading "and the" and the
    // trailing "of" are cut off. Inside the title, "of" and "a" stay lower case.
    EXPECT_EQ(clipTitle(words, {}, rarity, 1), "Secret of a Great Opening Line");
    std::vector<bool> question(words.size(), false);
    // Index 9 is "what", the start of the question. Flagging it makes the question win over the
    // rarer first stretch: "i" becomes "I", "from" stays lower case, and "?" is added.
    question[9] = true;
    EXPECT_EQ(clipTitle(words, question, rarity, 1), "What Did I Learn from Season One?");
}

} // namespace
} // namespace orvane::tessaly
