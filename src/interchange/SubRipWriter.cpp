/*
 * Writes captions as a SubRip document. prepareCaptionCues does the cleaning and filtering; this
 * file adds the cue number, the two times and the text lines, one cue after another.
 */
#include "SubRipWriter.h"

#include "CaptionFormatting.h"
#include "ClockText.h"
#include "DocumentText.h"

#include <string_view>

namespace orvane {
namespace {

void appendSubRipLine(std::string& out, std::string line)
{
    // Repeated, since "--->" gives "-->" again after one pass.
    for (std::size_t at = line.find("-->"); at != std::string::npos; at = line.find("-->")) {
        line.replace(at, 3, "->");
    }
    out += line;
    out += '\n';
}

} // namespace

std::string buildSubRip(const std::vector<CaptionCue>& cues)
{
    std::string out;
    out.reserve(cues.size() * 96);
    std::int64_t number = 0;
    for (const PreparedCaptionCue& cue : prepareCaptionCues(cues)) {
        // The number counts only the prepared cues, so cues dropped during preparation leave no
        // gaps: the numbers are always 1, 2, 3 and so on.
        appendInteger(out, ++number);
        out += '\n';
        out += subRipTimeText(cue.startMs);
        out += " --> ";
        out += subRipTimeText(cue.endMs);
        out += '\n';
        for (const std::string& line : cue.lines) appendSubRipLine(out, line);
        out += '\n';
    }
    return out;
}

} // namespace orvane
