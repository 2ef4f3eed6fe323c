#include "SubRipWriter.h"

#include "CaptionFormatting.h"
#include "DocumentText.h"

#include <string_view>

namespace orvane {
namespace {

void appendSubRipLine(std::string& out, std::string_view line)
{
    std::size_t at = 0;
    while (at < line.size()) {
        if (line.compare(at, 3, "-->") == 0) {
            out += "->";
            at += 3;
            continue;
        }
        out += line[at++];
    }
    out += '\n';
}

} // namespace

std::string buildSubRip(const std::vector<CaptionCue>& cues)
{
    std::string out;
    out.reserve(cues.size() * 96);
    std::int64_t number = 0;
    for (const PreparedCaptionCue& cue : prepareCaptionCues(cues)) {
        appendInteger(out, ++number);
        out += '\n';
        appendCaptionTimestamp(out, cue.startMs, ',');
        out += " --> ";
        appendCaptionTimestamp(out, cue.endMs, ',');
        out += '\n';
        for (const std::string& line : cue.lines) appendSubRipLine(out, line);
        out += '\n';
    }
    return out;
}

} // namespace orvane
