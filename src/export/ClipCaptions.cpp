/*
 * Turns transcript words into caption phrases timed in clip seconds, and retimes those phrases
 * onto a tightened cut. clipCaptionPhrases takes phrase blocks from captionPhrasesWithin and
 * clamps their times into the clip. It keeps each phrase from overlapping the one before and
 * shares each phrase's span among its words. tightenedCaptionPhrases drops words outside the
 * planned pieces and moves the remaining times through a TightenedCut built on the asCut pieces.
 */
#include "ClipCaptions.h"

#include "CaptionWords.h"

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

// How long a phrase stays after its last word when no other phrase follows at once.
constexpr double kPhraseHoldSeconds = 0.6;
// The shortest time a word stays marked, so a zero-length word is still seen.
constexpr double kShortestWordSeconds = 0.04;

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

std::vector<CaptionPhraseTiming> clipCaptionPhrases(const std::vector<TranscriptWord>& words,
                                                    const std::vector<CameraSwitchSegment>& segments,
                                                    double clipStartSeconds, double clipEndSeconds)
{
    // Non-finite bounds or an empty or reversed range give no phrases.
    if (!std::isfinite(clipStartSeconds) || !std::isfinite(clipEndSeconds) || clipEndSeconds <= clipStartSeconds) {
        return {};
    }
    const std::vector<std::vector<CaptionWord>> blocks =
        captionPhrasesWithin(captionWords(words, segments), clipStartSeconds, clipEndSeconds);

    const double clipLength = clipEndSeconds - clipStartSeconds;
    // For a clip from 100 s to 130 s, a word at 98 s maps to 0 and one at 135 s maps to 30.
    const auto clipTime = [&](double seconds) { return std::clamp(seconds - clipStartSeconds, 0.0, clipLength); };
    std::vector<CaptionPhraseTiming> phrases;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::vector<CaptionWord>& block = blocks[b];
        CaptionPhraseTiming phrase;
        // The speaker comes from the segment of the phrase's first word; a word without a segment
        // gives no speaker.
        phrase.speaker = block.front().segment ? segments[*block.front().segment].speaker : std::string();
        phrase.start = clipTime(block.front().start);
        if (!phrases.empty()) {
            // Pushed to the previous phrase's end, so phrases never overlap even when words come
            // out of order.
            phrase.start = std::max(phrase.start, phrases.back().end);
        }
        double lastEnd = 0.0;
        for (const CaptionWord& word : block) {
            lastEnd = std::max(lastEnd, clipTime(word.end));
        }
        // With a last word ending at 5.0 the hold gives 5.6. If the next phrase starts at 5.3, the
        // end is 5.3. If it starts at 4.8, the end stays at 5.0 so the phrase's own words are not
        // cut short.
        double end = std::min(lastEnd + kPhraseHoldSeconds, clipLength);
        if (b + 1 < blocks.size()) {
            end = std::min(end, std::max(clipTime(blocks[b + 1].front().start), lastEnd));
        }
        // Gives at least 0.04 s on screen unless the clip ends first; a phrase whose start was
        // pushed to the clip's end still has no length and is skipped.
        phrase.end = std::max(end, std::min(phrase.start + kShortestWordSeconds, clipLength));
        if (phrase.end <= phrase.start) {
            continue;
        }
        for (std::size_t w = 0; w < block.size(); ++w) {
            // Each word is clamped into the phrase and lasts until the next word starts, so the
            // words tile the phrase without gaps.
            const double wordStart = std::clamp(clipTime(block[w].start), phrase.start, phrase.end);
            const double wordEnd = w + 1 < block.size()
                                       ? std::clamp(clipTime(block[w + 1].start), wordStart, phrase.end)
                                       : phrase.end;
            phrase.words.push_back(CaptionWordTiming{block[w].text, wordStart, wordEnd});
        }
        // The first word is marked from the phrase's start, even when the start was pushed later
        // or the word was said a little after it.
        phrase.words.front().start = phrase.start;
        phrases.push_back(std::move(phrase));
    }
    return phrases;
}

std::vector<CaptionPhraseTiming> tightenedCaptionPhrases(const std::vector<CaptionPhraseTiming>& phrases,
                                                         double clipStartSeconds,
                                                         const std::vector<SourceRange>& planned,
                                                         const std::vector<SourceRange>& asCut)
{
    // Clip seconds come back to episode seconds with a rounding error; a word at a piece's edge
    // belongs to the side it was planned on.
    constexpr double kEdgeSlack = 1e-6;
    // Pieces are half-open and shifted down by the slack, so a word exactly on a shared edge goes
    // to the later piece.
    const auto kept = [&](double clipSeconds) {
        const double seconds = clipStartSeconds + clipSeconds;
        return std::any_of(planned.begin(), planned.end(), [&](const SourceRange& piece) {
            return piece.start - kEdgeSlack <= seconds && seconds < piece.end - kEdgeSlack;
        });
    };
    TightenedCut cut;
    cut.pieces = asCut;
    // Converts clip seconds to episode seconds, then onto the times of the cut picture.
    const auto moved = [&](double clipSeconds) { return cut.tightenedTime(clipStartSeconds + clipSeconds); };

    std::vector<CaptionPhraseTiming> tightened;
    for (const CaptionPhraseTiming& phrase : phrases) {
        CaptionPhraseTiming shown;
        shown.speaker = phrase.speaker;
        for (const CaptionWordTiming& word : phrase.words) {
            if (kept(word.start)) {
                // The end is filled in once the phrase's span is known.
                shown.words.push_back({word.text, moved(word.start), 0.0});
            }
        }
        if (shown.words.empty()) {
            continue;
        }
        shown.start = shown.words.front().start;
        if (!tightened.empty()) {
            // As in clipCaptionPhrases, a phrase starts no earlier than the previous one ends.
            shown.start = std::max(shown.start, tightened.back().end);
        }
        // The phrase's original end is moved as well, and is held at least 0.04 s after its start.
        shown.end = std::max(moved(phrase.end), shown.start + kShortestWordSeconds);
        for (std::size_t w = 0; w < shown.words.size(); ++w) {
            CaptionWordTiming& word = shown.words[w];
            word.start = std::clamp(word.start, shown.start, shown.end);
            // Words again tile the phrase, each until the next kept word begins, the last until
            // the phrase ends.
            word.end = w + 1 < shown.words.size() ? std::clamp(shown.words[w + 1].start, word.start, shown.end)
                                                  : shown.end;
        }
        tightened.push_back(std::move(shown));
    }
    return tightened;
}

} // namespace orvane
