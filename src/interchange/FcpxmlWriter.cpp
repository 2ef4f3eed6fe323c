#include "FcpxmlWriter.h"

#include "DocumentText.h"
#include "FileUrl.h"
#include "TimelineFrames.h"
#include "XmlEscape.h"

#include <cstddef>

namespace orvane {
namespace {

// "{frames}/{fps}s", a rational time in seconds.
void appendFrameTime(std::string& out, std::int64_t frames, std::int64_t fps)
{
    appendInteger(out, frames);
    out += '/';
    appendInteger(out, fps);
    out += 's';
}

} // namespace

Result<std::string> buildFCPXML(std::string_view projectTitle,
                                const std::filesystem::path& sourceURL, double durationSeconds,
                                std::int64_t width, std::int64_t height, std::int64_t fps,
                                std::span<const CameraSwitchSegment> segments,
                                std::span<const ViralHookClip> hooks)
{
    auto placed = timelineFrames(durationSeconds, fps, segments, hooks, HighlightEnds::unused);
    if (!placed) return placed.error();
    const TimelineFrames& frames = placed.value();
    const std::int64_t f = frames.fps;
    const std::string title = xmlEscape(projectTitle);

    std::string out;
    out.reserve(1024 + segments.size() * 160 + hooks.size() * 120);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE fcpxml>\n"
           "<fcpxml version=\"1.11\">\n"
           "  <resources>\n"
           "    <format id=\"r1\" name=\"FFVideoFormat";
    appendInteger(out, height);
    out += 'p';
    appendInteger(out, f);
    out += "\" frameDuration=\"1/";
    appendInteger(out, f);
    out += "s\" width=\"";
    appendInteger(out, width);
    out += "\" height=\"";
    appendInteger(out, height);
    out += "\"/>\n"
           "    <asset id=\"r2\" name=\"";
    out += title;
    out += "\" start=\"0s\" duration=\"";
    appendFrameTime(out, frames.totalFrames, f);
    out += "\" hasVideo=\"1\" hasAudio=\"1\" audioSources=\"1\" audioChannels=\"2\" "
           "audioRate=\"48000\">\n"
           "      <media-rep kind=\"original-media\" src=\"";
    appendXmlEscaped(out, fileUrlText(sourceURL));
    out += "\"/>\n"
           "    </asset>\n"
           "  </resources>\n"
           "  <library>\n"
           "    <event name=\"Orvane Studio\">\n"
           "      <project name=\"";
    out += title;
    out += ' ';
    out += kEmDash;
    out += " Multi-Cam Switched\">\n"
           "        <sequence format=\"r1\" duration=\"";
    appendFrameTime(out, frames.totalFrames, f);
    out += "\" tcStart=\"0s\" tcFormat=\"NDF\">\n"
           "          <spine>\n";

    for (std::size_t i = 0; i < segments.size(); ++i) {
        const CameraSwitchSegment& segment = segments[i];
        const FrameSpan& clip = frames.segments[i];
        appendIndent(out, 12);
        out += "<asset-clip name=\"";
        appendXmlEscaped(out, segment.cameraLabel + " (" + segment.speaker + ")");
        out += "\" ref=\"r2\" offset=\"";
        appendFrameTime(out, clip.start, f);
        out += "\" start=\"";
        appendFrameTime(out, clip.start, f);
        out += "\" duration=\"";
        appendFrameTime(out, clip.end - clip.start, f);
        out += "\">\n";
        // Membership is decided in seconds, before rounding; a highlight starting exactly at a
        // segment's end belongs to the next segment.
        for (std::size_t h = 0; h < hooks.size(); ++h) {
            const ViralHookClip& hook = hooks[h];
            if (!(segment.start <= hook.start && hook.start < segment.end)) continue;
            appendIndent(out, 14);
            out += "<chapter-marker start=\"";
            appendFrameTime(out, frames.highlights[h].start, f);
            out += "\" duration=\"1/";
            appendInteger(out, f);
            out += "s\" value=\"";
            appendXmlEscaped(out, "[" + std::to_string(hook.score) + "] " + hook.title);
            out += "\"/>\n";
        }
        appendIndent(out, 12);
        out += "</asset-clip>\n";
    }

    out += "          </spine>\n"
           "        </sequence>\n"
           "      </project>\n"
           "    </event>\n"
           "  </library>\n"
           "</fcpxml>\n";
    return out;
}

} // namespace orvane
