/*
 * Turns transcript words into caption words and phrases, and answers the lookups the captions
 * need. captionText cleans each word, with a fast path for plain ASCII. captionWords drops words
 * with bad times or no text, tags each word with the segment shown at its middle, and opens a
 * phrase every five words of a run in one segment. captionPhrasesWithin and captionWordAt read
 * that result for a span or an instant. correctedPhrase maps an edited line back onto a phrase's
 * timed words.
 */
#include "CaptionWords.h"

#include "SegmentShownAt.h"
#include "Utf8Text.h"

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

// Unicode White_Space.
bool isWhiteSpace(char32_t code)
{
    return (code >= 0x09 && code <= 0x0D) || code == 0x20 || code == 0x85 || code == 0xA0 || code == 0x1680 ||
           (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 || code == 0x202F ||
           code == 0x205F || code == 0x3000;
}

bool isRemoved(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0xFFFE || code == 0xFFFF;
}

// Printable ASCII with single spaces between words: what nearly every word is, kept as it is.
bool isPlain(std::string_view text)
{
    if (text.empty() || text.front() == ' ' || text.back() == ' ') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // text[i - 1] is safe because text[0] is not a space. Bytes 0x80 and above fail one of the
        // two tests whether char is signed or not, so any UTF-8 leaves the fast path.
        if (c < 0x20 || c > 0x7E || (c == ' ' && text[i - 1] == ' ')) return false;
    }
    return true;
}

std::vector<std::string_view> spaceSeparated(std::string_view text)
{
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        // With no space left, substr takes the rest. An empty view yields no parts at all.
        const std::size_t space = text.find(' ');
        parts.push_back(text.substr(0, space));
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    }
    return parts;
}

} // namespace

std::string captionText(std::string_view text)
{
    if (isPlain(text)) return std::string(text);
    std::string kept;
    kept.reserve(text.size());
    bool spaceBefore = false;
    for (std::size_t at = 0; at < text.size();) {
        // A character that does not decode is stepped over by its length and not kept.
        const Utf8Char c = decodeUtf8At(text, at);
        if (c.valid && isWhiteSpace(c.code)) {
            // A space is only ever written in front of a kept character, so none is left at either
            // end; "\tHi\n  there " becomes "Hi there".
            spaceBefore = !kept.empty();
        } else if (c.valid && !isRemoved(c.code)) {
            if (spaceBefore) kept += ' ';
            spaceBefore = false;
            kept.append(text, at, c.length);
        }
        at += c.length;
    }
    return kept;
}

std::span<const CaptionWord> CaptionWords::phrase(std::size_t index) const
{
    // index must be below phrases.size(); the span views `words` and is valid while it is
    // unchanged.
    return std::span<const CaptionWord>(words).subspan(phrases[index].first, phrases[index].count);
}

CaptionWords captionWords(std::span<const TranscriptWord> transcript, std::span<const CameraSwitchSegment> segments)
{
    CaptionWords caption;
    caption.words.reserve(transcript.size());
    SegmentShownAtLookup shownAt(segments);
    // The word's position within its current run of one segment.
    std::size_t inRun = 0;
    for (const TranscriptWord& word : transcript) {
        // Bad times are counted and skipped before the run is touched, so they never break one.
        if (!std::isfinite(word.start) || !std::isfinite(word.end) || word.end < word.start) {
            ++caption.badTimes;
            continue;
        }
        std::string text = captionText(word.text);
        if (text.empty()) continue;
        // The middle, not the start: a word starting on a segment boundary belongs to the segment
        // it is said in, not to the one ending there.
        const std::optional<std::size_t> segment = shownAt((word.start + word.end) / 2.0);
        const bool newRun = caption.words.empty() || caption.words.back().segment != segment;
        inRun = newRun ? 0 : inRun + 1;
        // A phrase opens at run positions 0, 5, 10 and so on. Seven words in segment 0 followed by
        // three in segment 1 give the phrases {0,5}, {5,2} and {7,3}.
        if (inRun % kCaptionPhraseWords == 0) caption.phrases.push_back({caption.words.size(), 0});
        ++caption.phrases.back().count;
        caption.words.push_back({std::move(text), word.start, word.end, segment});
    }
    return caption;
}

std::vector<std::vector<CaptionWord>> captionPhrasesWithin(const CaptionWords& words, double start, double end)
{
    std::vector<std::vector<CaptionWord>> within;
    // An empty, reversed or non-finite span holds nothing.
    if (!std::isfinite(start) || !std::isfinite(end) || end <= start) return within;
    for (std::size_t p = 0; p < words.phrases.size(); ++p) {
        std::vector<CaptionWord> kept;
        for (const CaptionWord& word : words.phrase(p)) {
            // Only the start counts: a word starting 0.03 s before `start` is kept, and a word
            // starting exactly at `end` is not.
            if (word.start >= start - kCaptionWordSlackSeconds && word.start < end) kept.push_back(word);
        }
        if (!kept.empty()) within.push_back(std::move(kept));
    }
    return within;
}

std::optional<CaptionWordAt> captionWordAt(const CaptionWords& words, std::span<const CameraSwitchSegment> segments,
                                           double seconds)
{
    // One pass finds the word among the shown segment's words and among all words.
    struct Pick {
        bool any = false;
        // The first word whose span holds t.
        std::optional<std::size_t> holding;
        // The last word started by t, overwritten as the loop goes on in word order.
        std::optional<std::size_t> begun;

        void consider(const CaptionWord& word, std::size_t index, double t)
        {
            any = true;
            if (!holding && word.start <= t && t <= word.end) holding = index;
            if (word.start <= t) begun = index;
        }
    };
    const std::optional<std::size_t> shown = segmentIndexShownAt(segments, seconds);
    Pick own;
    Pick all;
    for (std::size_t i = 0; i < words.words.size(); ++i) {
        const CaptionWord& word = words.words[i];
        all.consider(word, i, seconds);
        // An absent segment matches an absent one, so without segments every word is also a
        // candidate here.
        if (word.segment == shown) own.consider(word, i, seconds);
    }
    // When the shown segment has no words at all, every word is a candidate.
    const Pick& pick = own.any ? own : all;
    const std::optional<std::size_t> word = pick.holding ? pick.holding : pick.begun;
    if (!word) return std::nullopt;
    // The first phrase starting after the word; the phrase before it holds the word. With phrase
    // starts 0, 5 and 7, word 6 lands in phrase 1.
    const auto after = std::upper_bound(words.phrases.begin(), words.phrases.end(), *word,
                                        [](std::size_t index, const CaptionPhraseSpan& p) { return index < p.first; });
    return CaptionWordAt{static_cast<std::size_t>(after - words.phrases.begin()) - 1, *word};
}

std::string joinedCaptionText(std::span<const CaptionWord> words)
{
    std::string text;
    for (const CaptionWord& word : words) {
        if (!text.empty()) text += ' ';
        text += word.text;
    }
    return text;
}

std::optional<std::vector<CaptionWord>> correctedPhrase(std::span<const CaptionWord> phrase, std::string_view editedLine)
{
    const std::string line = captionText(editedLine);
    const std::vector<std::string_view> tokens = spaceSeparated(line);
    std::vector<std::size_t> shape;
    std::size_t shapeTokens = 0;
    for (const CaptionWord& word : phrase) {
        // A word whose text holds spaces, from an earlier edit, counts as that many tokens plus
        // one.
        shape.push_back(static_cast<std::size_t>(std::count(word.text.begin(), word.text.end(), ' ')) + 1);
        shapeTokens += shape.back();
    }
    // One token per word takes priority. If the phrase is "New York" and "city", then "Big Apple"
    // gives one token to each word, while "New York town" matches the shape {2, 1}.
    if (tokens.size() == phrase.size()) {
        shape.assign(phrase.size(), 1);
    } else if (tokens.size() != shapeTokens) {
        return std::nullopt;
    }
    std::vector<CaptionWord> out(phrase.begin(), phrase.end());
    std::size_t next = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].text.clear();
        // Word i takes the next shape[i] tokens, rejoined with single spaces.
        for (std::size_t k = 0; k < shape[i]; ++k, ++next) {
            if (k > 0) out[i].text += ' ';
            out[i].text += tokens[next];
        }
    }
    return out;
}

} // namespace orvane
