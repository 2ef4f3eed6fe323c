#include "ClipCaptions.h"

#include "CaptionPhrases.h"
#include "Utf8Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace orvane {
namespace {

// How long a phrase stays after its last word when no other phrase follows at once.
constexpr double kPhraseHoldSeconds = 0.6;
// The shortest time a word stays marked, so a zero-length word is still seen.
constexpr double kShortestWordSeconds = 0.04;

bool isControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

bool isSpace(char32_t code) { return code == 0x20 || code == 0xA0 || code == 0x3000; }

struct CleanWord {
    std::string text;
    double start = 0.0;
    double end = 0.0;
    // Index of the segment it is said in, or -1 in a gap.
    std::ptrdiff_t segment = -1;
};

std::ptrdiff_t segmentOfTime(const std::vector<CameraSwitchSegment>& segments, double seconds)
{
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const CameraSwitchSegment& s = segments[i];
        if (s.start <= seconds && seconds <= s.end) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

} // namespace

std::string CaptionPhraseTiming::text() const
{
    std::string joined;
    for (const CaptionWordTiming& word : words) {
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += word.text;
    }
    return joined;
}

std::string showableCaptionText(const std::string& text)
{
    std::string kept;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = decodeUtf8At(text, at);
        if (c.valid && !isControl(c.code)) {
            kept.append(text, at, c.length);
        }
        at += c.length;
    }
    // Trim spaces at either end (all ASCII or two- and three-byte spaces, checked by decoding).
    std::size_t first = 0;
    while (first < kept.size()) {
        const Utf8Char c = decodeUtf8At(kept, first);
        if (!isSpace(c.code)) {
            break;
        }
        first += c.length;
    }
    std::size_t last = kept.size();
    while (last > first) {
        std::size_t begin = last - 1;
        while (begin > first && (static_cast<unsigned char>(kept[begin]) & 0xC0) == 0x80) {
            --begin;
        }
        if (!isSpace(decodeUtf8At(kept, begin).code)) {
            break;
        }
        last = begin;
    }
    return kept.substr(first, last - first);
}

std::vector<CaptionPhraseTiming> clipCaptionPhrases(const std::vector<TranscriptWord>& words,
                                                    const std::vector<CameraSwitchSegment>& segments,
                                                    double clipStartSeconds, double clipEndSeconds)
{
    if (!std::isfinite(clipStartSeconds) || !std::isfinite(clipEndSeconds) || clipEndSeconds <= clipStartSeconds) {
        return {};
    }
    std::vector<CameraSwitchSegment> usable;
    for (const CameraSwitchSegment& s : segments) {
        if (std::isfinite(s.start) && std::isfinite(s.end) && s.start <= s.end) {
            usable.push_back(s);
        }
    }
    std::vector<CleanWord> clean;
    for (const TranscriptWord& word : words) {
        std::string text = showableCaptionText(word.text);
        if (text.empty() || !std::isfinite(word.start) || !std::isfinite(word.end)) {
            continue;
        }
        clean.push_back(CleanWord{std::move(text), word.start, std::max(word.start, word.end),
                                  segmentOfTime(usable, word.start)});
    }

    // Blocks of five within each run of words said in one segment, kept where said inside the clip.
    struct Block {
        std::vector<const CleanWord*> words;
        std::ptrdiff_t segment = -1;
    };
    std::vector<Block> blocks;
    std::size_t inRun = 0;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        const bool newRun = i == 0 || clean[i].segment != clean[i - 1].segment;
        inRun = newRun ? 0 : inRun + 1;
        const bool newBlock = inRun % kCaptionPhraseWords == 0;
        const CleanWord& word = clean[i];
        if (word.start < clipStartSeconds || word.start >= clipEndSeconds) {
            continue;
        }
        if (newBlock || blocks.empty() || blocks.back().words.empty() ||
            blocks.back().words.back() != &clean[i - 1]) {
            blocks.push_back(Block{{}, word.segment});
        }
        blocks.back().words.push_back(&word);
    }

    const double clipLength = clipEndSeconds - clipStartSeconds;
    const auto clipTime = [&](double seconds) { return std::clamp(seconds - clipStartSeconds, 0.0, clipLength); };
    std::vector<CaptionPhraseTiming> phrases;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const Block& block = blocks[b];
        CaptionPhraseTiming phrase;
        phrase.speaker = block.segment >= 0 ? usable[static_cast<std::size_t>(block.segment)].speaker : std::string();
        phrase.start = clipTime(block.words.front()->start);
        if (!phrases.empty()) {
            phrase.start = std::max(phrase.start, phrases.back().end);
        }
        double lastEnd = 0.0;
        for (const CleanWord* word : block.words) {
            lastEnd = std::max(lastEnd, clipTime(word->end));
        }
        double end = std::min(lastEnd + kPhraseHoldSeconds, clipLength);
        if (b + 1 < blocks.size()) {
            end = std::min(end, std::max(clipTime(blocks[b + 1].words.front()->start), lastEnd));
        }
        phrase.end = std::max(end, std::min(phrase.start + kShortestWordSeconds, clipLength));
        if (phrase.end <= phrase.start) {
            continue;
        }
        for (std::size_t w = 0; w < block.words.size(); ++w) {
            const double wordStart = std::clamp(clipTime(block.words[w]->start), phrase.start, phrase.end);
            const double wordEnd =
                w + 1 < block.words.size()
                    ? std::clamp(clipTime(block.words[w + 1]->start), wordStart, phrase.end)
                    : phrase.end;
            phrase.words.push_back(CaptionWordTiming{block.words[w]->text, wordStart, wordEnd});
        }
        phrase.words.front().start = phrase.start;
        phrases.push_back(std::move(phrase));
    }
    return phrases;
}

} // namespace orvane
