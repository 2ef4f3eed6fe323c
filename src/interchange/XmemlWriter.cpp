#include "XmemlWriter.h"

#include "DocumentText.h"
#include "FileUrl.h"
#include "TimelineFrames.h"
#include "XmlEscape.h"

#include <cstddef>

namespace orvane {
namespace {

void appendRate(std::string& out, std::int64_t fps)
{
    out += "<rate><timebase>";
    appendInteger(out, fps);
    out += "</timebase><ntsc>FALSE</ntsc></rate>";
}

// Timeline position and source range carry the same numbers: the source is re-cut in place.
void appendRange(std::string& out, const FrameSpan& span)
{
    out += "<start>";
    appendInteger(out, span.start);
    out += "</start><end>";
    appendInteger(out, span.end);
    out += "</end><in>";
    appendInteger(out, span.start);
    out += "</in><out>";
    appendInteger(out, span.end);
    out += "</out>\n";
}

void appendClipItemHead(std::string& out, char kind, std::size_t number, std::string_view name,
                        std::int64_t fps, const FrameSpan& span)
{
    out += "          <clipitem id=\"clipitem-";
    out += kind;
    out += '-';
    appendInteger(out, static_cast<std::int64_t>(number));
    out += "\">\n"
           "            <name>";
    appendXmlEscaped(out, name);
    out += "</name>\n";
    appendIndent(out, 12);
    appendRate(out, fps);
    out += '\n';
    appendIndent(out, 12);
    appendRange(out, span);
}

} // namespace

Result<std::string> buildPremiereXMEML(std::string_view projectTitle,
                                       const std::filesystem::path& sourceURL,
                                       double durationSeconds, std::int64_t fps,
                                       std::span<const CameraSwitchSegment> segments,
                                       std::span<const ViralHookClip> hooks)
{
    auto placed = timelineFrames(durationSeconds, fps, segments, hooks, HighlightEnds::used);
    if (!placed) return placed.error();
    const TimelineFrames& frames = placed.value();
    const std::int64_t f = frames.fps;

    std::string out;
    out.reserve(1024 + segments.size() * 560 + hooks.size() * 240);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<xmeml version=\"5\">\n"
           "  <sequence id=\"orvane-seq-1\">\n"
           "    <name>";
    appendXmlEscaped(out, projectTitle);
    out += ' ';
    out += kEmDash;
    out += " Orvane Multi-Cam</name>\n"
           "    <duration>";
    appendInteger(out, frames.totalFrames);
    out += "</duration>\n    ";
    appendRate(out, f);
    out += "\n"
           "    <media>\n"
           "      <video>\n"
           "        <track>\n";

    for (std::size_t i = 0; i < segments.size(); ++i) {
        const CameraSwitchSegment& segment = segments[i];
        appendClipItemHead(out, 'v', i + 1, segment.cameraLabel + " (" + segment.speaker + ")", f,
                           frames.segments[i]);
        appendIndent(out, 12);
        // The file is defined once, in the first video clip item, whatever its time.
        if (i == 0) {
            out += "<file id=\"file-1\"><name>";
            appendXmlEscaped(out, sourceURL.filename().string());
            out += "</name><pathurl>";
            appendXmlEscaped(out, fileUrlText(sourceURL));
            out += "</pathurl>";
            appendRate(out, f);
            out += "<duration>";
            appendInteger(out, frames.totalFrames);
            out += "</duration></file>\n";
        } else {
            out += "<file id=\"file-1\"/>\n";
        }
        out += "          </clipitem>\n";
    }

    out += "        </track>\n"
           "      </video>\n"
           "      <audio>\n"
           "        <track>\n";

    for (std::size_t i = 0; i < segments.size(); ++i) {
        appendClipItemHead(out, 'a', i + 1, segments[i].cameraLabel + " Audio", f,
                           frames.segments[i]);
        out += "            <file id=\"file-1\"/>\n"
               "          </clipitem>\n";
    }

    out += "        </track>\n"
           "      </audio>\n"
           "    </media>\n";

    for (std::size_t h = 0; h < hooks.size(); ++h) {
        const ViralHookClip& hook = hooks[h];
        const FrameSpan& span = frames.highlights[h];
        out += "    <marker>\n"
               "      <name>";
        appendXmlEscaped(out, "#" + std::to_string(hook.rank) + " [" + std::to_string(hook.score) +
                                  "] " + hook.title);
        out += "</name>\n"
               "      <comment>";
        appendXmlEscaped(out, hook.hook);
        out += "</comment>\n"
               "      <in>";
        appendInteger(out, span.start);
        out += "</in><out>";
        appendInteger(out, span.end);
        out += "</out>\n"
               "    </marker>\n";
    }

    out += "  </sequence>\n"
           "</xmeml>\n";
    return out;
}

} // namespace orvane
