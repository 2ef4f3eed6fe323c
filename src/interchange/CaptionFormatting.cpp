/*
 * Prepares caption cues for the subtitle writers: times rounded to whole milliseconds, text split
 * into cleaned non-empty lines, and each kept cue moved to start no earlier than the previous kept
 * one ends.
 */
#include "CaptionFormatting.h"

#include "CaptionWords.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane {
namespace {

// About 31 700 years: keeps the millisecond count far from the integer's limit.
constexpr double kLatestMs = 1e15;

std::int64_t roundedMs(double seconds)
{
    // Rounds to the nearest millisecond, then clamps, so a negative time becomes 0 and 1.0006 s
    // becomes 1001 ms.
    const double ms = std::clamp(std::round(seconds * 1000.0), 0.0, kLatestMs);
    return static_cast<std::int64_t>(ms);
}

std::vector<std::string> captionTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (true) {
        // With no line feed, find gives npos, substr takes the rest, and the loop ends after this
        // line.
        const std::size_t lineEnd = text.find('\n');
        std::string line = captionText(text.substr(0, lineEnd));
        if (!line.empty()) lines.push_back(std::move(line));
        if (lineEnd == std::string_view::npos) return lines;
        text.remove_prefix(lineEnd + 1);
    }
}

} // namespace

std::vector<PreparedCaptionCue> prepareCaptionCues(const std::vector<CaptionCue>& cues)
{
    std::vector<PreparedCaptionCue> prepared;
    prepared.reserve(cues.size());
    std::int64_t previousEnd = 0;
    for (const CaptionCue& cue : cues) {
        if (!std::isfinite(cue.start) || !std::isfinite(cue.end)) continue;
        std::vector<std::string> lines = captionTextLines(cue.text);
        if (lines.empty()) continue;
        // A cue rounded to 900 ms after one ending at 1000 ms starts at 1000; an end at or before
        // that becomes 1001.
        const std::int64_t start = std::max(roundedMs(cue.start), previousEnd);
        const std::int64_t end = std::max(roundedMs(cue.end), start + 1);
        // `source` points into `cues`, so the result is usable only while that vector stays
        // unchanged.
        prepared.push_back({start, end, std::move(lines), &cue});
        previousEnd = end;
    }
    return prepared;
}

} // namespace orvane
