/*
 * Turns time-ordered words into caption cues in two passes. The first grows one open cue word by
 * word, closing it when the speaker changes, a pause or the longest duration is passed, or the
 * word fits neither the last line nor a new one. The second stretches short cues toward the
 * shortest duration and trims each end to the next cue's start.
 */
#include "CaptionCueBuilder.h"

#include <algorithm>

namespace orvane {
namespace {

// The cue being filled.
struct OpenCue {
    std::vector<std::string> lines;
    // Code points on the last line, including the single spaces between its words.
    std::size_t lastLineCharacters = 0;
    double start = 0.0;
    double end = 0.0;
    // Points at the first word's speaker inside `words`; the text is copied only when the cue
    // closes.
    const std::string* speaker = nullptr;

    bool empty() const { return lines.empty(); }
};

} // namespace

std::size_t characterCount(std::string_view text)
{
    // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so "é", two bytes, counts
    // as one.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::vector<CaptionCue> buildCaptionCues(std::span<const SpokenWord> words, const CaptionLimits& limits)
{
    std::vector<CaptionCue> cues;
    OpenCue open;
    const auto close = [&] {
        if (open.empty()) return;
        CaptionCue cue;
        cue.start = open.start;
        // Only a lone first word can pass the longest duration, and it is cut here: start 3.0, end
        // 12.5 with a 7 s limit ends at 10.0.
        cue.end = std::min(open.end, open.start + limits.longestSeconds);
        for (std::size_t i = 0; i < open.lines.size(); ++i) {
            if (i > 0) cue.text += '\n';
            cue.text += open.lines[i];
        }
        cue.speaker = *open.speaker;
        cues.push_back(std::move(cue));
        open = {};
    };

    for (const SpokenWord& word : words) {
        const std::size_t length = characterCount(word.text);
        if (!open.empty()) {
            // The 1 is the space joining the word to the line.
            const bool fitsLine = open.lastLineCharacters + 1 + length <= limits.lineCharacters;
            const bool roomForLine = open.lines.size() < limits.lines;
            // A word too long for any line still opens a new line when one is free, standing alone
            // on it.
            const bool breaks = word.speaker != *open.speaker ||
                                word.start - open.end > limits.pauseSeconds ||
                                word.end - open.start > limits.longestSeconds ||
                                (!fitsLine && !roomForLine);
            if (breaks) {
                close();
            } else if (fitsLine) {
                open.lines.back() += ' ';
                open.lines.back() += word.text;
                open.lastLineCharacters += 1 + length;
                open.end = std::max(open.end, word.end);
                continue;
            } else {
                open.lines.push_back(word.text);
                open.lastLineCharacters = length;
                open.end = std::max(open.end, word.end);
                continue;
            }
        }
        // Opens a new cue with this word, both on the first word and right after a close.
        open.lines.push_back(word.text);
        open.lastLineCharacters = length;
        open.start = word.start;
        open.end = word.end;
        open.speaker = &word.speaker;
    }
    close();

    // Short cues stay up for the shortest duration where the next cue leaves room; no cue runs
    // into the next.
    for (std::size_t i = 0; i < cues.size(); ++i) {
        // The last cue has no follower, so it may reach its start plus the shortest duration.
        const double nextStart = i + 1 < cues.size() ? cues[i + 1].start : cues[i].start + limits.shortestSeconds;
        CaptionCue& cue = cues[i];
        if (cue.end - cue.start < limits.shortestSeconds) {
            // Only lengthens: a 0.4 s cue at 5.0 ends at 5.6 when the next starts at 5.6, and at
            // 6.0 when it starts at 7.0.
            cue.end = std::max(cue.end, std::min(cue.start + limits.shortestSeconds, nextStart));
        }
        // The max with the cue's own start keeps an end from falling before its start when the
        // next cue starts earlier.
        if (i + 1 < cues.size()) cue.end = std::min(cue.end, std::max(nextStart, cue.start));
    }
    return cues;
}

} // namespace orvane
