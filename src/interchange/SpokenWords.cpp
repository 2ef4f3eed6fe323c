#include "SpokenWords.h"

#include "CaptionFormatting.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace orvane {
namespace {

// Plain printable ASCII without spaces at either end: what nearly every word is.
bool isPlainWord(std::string_view text)
{
    return !text.empty() && text.front() != ' ' && text.back() != ' ' &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The word's lines joined by spaces: one printable line, or empty.
std::string oneLine(std::string_view text)
{
    if (isPlainWord(text)) return std::string(text);
    std::string joined;
    for (const std::string& line : captionTextLines(text)) {
        if (!joined.empty()) joined += ' ';
        joined += line;
    }
    return joined;
}

struct SpeakerSpan {
    double start = 0.0;
    double end = 0.0;
    std::size_t speaker = 0;
};

// The segments with finite times, sorted by start, each with its speaker's number in order of
// first appearance.
std::vector<SpeakerSpan> speakerSpans(std::span<const CameraSwitchSegment> segments)
{
    std::vector<const CameraSwitchSegment*> ordered;
    ordered.reserve(segments.size());
    for (const CameraSwitchSegment& segment : segments) {
        // Crosstalk and silence are nobody's turn: their words go to the nearest speaker's.
        if (std::isfinite(segment.start) && std::isfinite(segment.end) && !isNobodysTurn(segment))
            ordered.push_back(&segment);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto* a, const auto* b) { return a->start < b->start; });
    std::unordered_map<std::string, std::size_t> numbers;
    std::vector<SpeakerSpan> spans;
    spans.reserve(ordered.size());
    for (const CameraSwitchSegment* segment : ordered) {
        const auto [it, added] = numbers.try_emplace(segment->speaker, numbers.size());
        spans.push_back({segment->start, std::max(segment->start, segment->end), it->second});
    }
    return spans;
}

// The span holding `t`, or the nearer of its neighbours.
std::size_t speakerAt(const std::vector<SpeakerSpan>& spans, double t)
{
    const auto after = std::upper_bound(spans.begin(), spans.end(), t,
                                        [](double time, const SpeakerSpan& span) { return time < span.start; });
    if (after == spans.begin()) return after->speaker;
    const SpeakerSpan& before = *(after - 1);
    if (t < before.end || after == spans.end()) return before.speaker;
    return t - before.end <= after->start - t ? before.speaker : after->speaker;
}

} // namespace

std::string speakerName(std::size_t index)
{
    std::string letters;
    for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return "Speaker " + letters;
}

SpokenWords spokenWords(std::span<const TranscriptWord> words,
                        std::span<const CameraSwitchSegment> segments)
{
    SpokenWords spoken;
    spoken.words.reserve(words.size());
    const std::vector<SpeakerSpan> spans = speakerSpans(segments);
    std::vector<std::string> names;
    for (const TranscriptWord& word : words) {
        if (!std::isfinite(word.start) || !std::isfinite(word.end) || word.end < word.start) {
            ++spoken.badTimes;
            continue;
        }
        std::string text = oneLine(word.text);
        if (text.empty()) continue;
        const std::size_t speaker = spans.empty() ? 0 : speakerAt(spans, (word.start + word.end) / 2.0);
        while (names.size() <= speaker) names.push_back(speakerName(names.size()));
        spoken.words.push_back({std::move(text), word.start, word.end, names[speaker]});
    }
    std::stable_sort(spoken.words.begin(), spoken.words.end(),
                     [](const SpokenWord& a, const SpokenWord& b) { return a.start < b.start; });
    return spoken;
}

} // namespace orvane
