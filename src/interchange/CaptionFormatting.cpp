#include "CaptionFormatting.h"

#include "XmlEscape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane {
namespace {

// About 31 700 years: keeps the millisecond count far from the integer's limit.
constexpr double kLatestMs = 1e15;

std::int64_t roundedMs(double seconds)
{
    const double ms = std::clamp(std::round(seconds * 1000.0), 0.0, kLatestMs);
    return static_cast<std::int64_t>(ms);
}

std::string_view trimmed(std::string_view line)
{
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    return line;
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
        const std::int64_t start = std::max(roundedMs(cue.start), previousEnd);
        const std::int64_t end = std::max(roundedMs(cue.end), start + 1);
        prepared.push_back({start, end, std::move(lines), &cue});
        previousEnd = end;
    }
    return prepared;
}

std::vector<std::string> captionTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    const auto finishLine = [&] {
        const std::string_view kept = trimmed(line);
        if (!kept.empty()) lines.emplace_back(kept);
        line.clear();
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '\n') {
            finishLine();
            ++at;
            continue;
        }
        if (c == '\t') {
            line += ' ';
            ++at;
            continue;
        }
        const std::size_t length = c == '\r' ? 0 : xmlCharacterLength(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        line.append(text, at, length);
        at += length;
    }
    finishLine();
    return lines;
}

} // namespace orvane
