/*
 * Builds the caption editor's phrases for a highlight and maps an edited line back onto them.
 * captionPhrases keeps words inside the span, with slack, and fills blocks of five in order.
 * phraseText joins a block into one line. correctedPhrase swaps in the edited words one for one,
 * keeping each word's times.
 */
#include "CaptionPhrases.h"

#include <sstream>

namespace orvane {
std::vector<std::vector<TranscriptWord>> captionPhrases(const std::vector<TranscriptWord>& words, double start,
                                                        double end)
{
    std::vector<std::vector<TranscriptWord>> phrases;
    for (const TranscriptWord& word : words) {
        // A word starting earlier than start - 0.05 or ending later than end + 0.05 is skipped,
        // and the block being filled stays open.
        if (word.start < start - kCaptionWordSlackSeconds || word.end > end + kCaptionWordSlackSeconds) continue;
        // A new block opens only when there is none yet or the last one holds five words.
        if (phrases.empty() || phrases.back().size() == kCaptionPhraseWords) phrases.emplace_back();
        phrases.back().push_back(word);
    }
    return phrases;
}

std::string phraseText(const std::vector<TranscriptWord>& phrase)
{
    std::string text;
    for (const TranscriptWord& word : phrase) text += (text.empty() ? "" : " ") + word.text;
    return text;
}

std::optional<std::vector<TranscriptWord>> correctedPhrase(const std::vector<TranscriptWord>& phrase,
                                                           const std::string& editedLine)
{
    std::istringstream tokens(editedLine);
    std::vector<std::string> texts;
    // Extraction splits on any white space, so runs of spaces or tabs count as one separator.
    for (std::string token; tokens >> token;) texts.push_back(token);
    // A line with a different word count cannot be matched word for word and is refused.
    if (texts.size() != phrase.size()) return std::nullopt;
    std::vector<TranscriptWord> out = phrase;
    for (std::size_t i = 0; i < out.size(); ++i) out[i].text = texts[i];
    return out;
}

} // namespace orvane
