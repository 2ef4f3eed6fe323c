/*
 * Writes caption cues as a WebVTT document. prepareCaptionCues supplies each cue's millisecond
 * times and text lines, and the loop writes one block per cue, with the speaker's voice span
 * wrapping all of that cue's lines.
 */
#include "WebVttWriter.h"

#include "CaptionFormatting.h"
#include "CaptionWords.h"
#include "ClockText.h"

#include <string_view>

namespace orvane {
namespace {

void appendVttEscaped(std::string& out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
}

} // namespace

std::string buildWebVtt(const std::vector<CaptionCue>& cues)
{
    std::string out = "WEBVTT\n";
    out.reserve(cues.size() * 112 + out.size());
    for (const PreparedCaptionCue& cue : prepareCaptionCues(cues)) {
        // A blank line must come before each cue block; the first one also ends the header.
        out += '\n';
        out += webVttTimeText(cue.startMs);
        out += " --> ";
        out += webVttTimeText(cue.endMs);
        out += '\n';
        // The voice's name on one line, cleaned as the words are.
        const std::string voice = captionText(cue.source->speaker);
        // When the name is empty after cleaning, neither the opening nor the closing voice tag is
        // written.
        if (!voice.empty()) {
            out += "<v ";
            appendVttEscaped(out, voice);
            out += '>';
        }
        for (std::size_t i = 0; i < cue.lines.size(); ++i) {
            if (i > 0) out += '\n';
            appendVttEscaped(out, cue.lines[i]);
        }
        if (!voice.empty()) out += "</v>";
        out += '\n';
    }
    return out;
}

} // namespace orvane
