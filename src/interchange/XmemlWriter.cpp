#include "XmemlWriter.h"

#include "DocumentText.h"
#include "FileUrl.h"
#include "TimelineFrames.h"
#include "XmlEscape.h"

#include <cstddef>

namespace orvane {
namespace {

void appendRate(std::string& out, TimelineRate rate)
{
    out += "<rate><timebase>";
    appendInteger(out, rate.timebase);
    out += rate.ntsc ? "</timebase><ntsc>TRUE</ntsc></rate>" : "</timebase><ntsc>FALSE</ntsc></rate>";
}

// The one definition of the source file; a sound-only source says so with its media element.
void appendFileDefinition(std::string& out, const std::filesystem::path& sourceURL, TimelineRate rate,
                          std::int64_t totalFrames, bool hasVideo)
{
    out += "<file id=\"file-1\"><name>";
    appendXmlEscaped(out, sourceURL.filename().string());
    out += "</name><pathurl>";
    appendXmlEscaped(out, fileUrlText(sourceURL));
    out += "</pathurl>";
    appendRate(out, rate);
    out += "<duration>";
    appendInteger(out, totalFrames);
    out += "</duration>";
    if (!hasVideo) out += "<media><audio><channelcount>2</channelcount></audio></media>";
    out += "</file>\n";
}

// Basic Motion as Premiere Pro writes it: Scale in percent; Center is where the clip's centre
// goes, from the frame's centre in fractions of the frame's width and height, x to the right
// and y down.
void appendBasicMotion(std::string& out, const CutFraming& framing)
{
    out += "            <filter>\n"
           "              <effect>\n"
           "                <name>Basic Motion</name>\n"
           "                <effectid>basic</effectid>\n"
           "                <effectcategory>motion</effectcategory>\n"
           "                <effecttype>motion</effecttype>\n"
           "                <mediatype>video</mediatype>\n"
           "                <parameter authoringApp=\"PremierePro\">\n"
           "                  <parameterid>scale</parameterid>\n"
           "                  <name>Scale</name>\n"
           "                  <valuemin>0</valuemin>\n"
           "                  <valuemax>1000</valuemax>\n"
           "                  <value>";
    appendDecimal(out, framing.scale * 100.0, 4);
    out += "</value>\n"
           "                </parameter>\n"
           "                <parameter authoringApp=\"PremierePro\">\n"
           "                  <parameterid>center</parameterid>\n"
           "                  <name>Center</name>\n"
           "                  <value>\n"
           "                    <horiz>";
    appendDecimal(out, (0.5 - framing.centerX) * framing.scale, 6);
    out += "</horiz>\n"
           "                    <vert>";
    appendDecimal(out, (0.5 - framing.centerY) * framing.scale, 6);
    out += "</vert>\n"
           "                  </value>\n"
           "                </parameter>\n"
           "              </effect>\n"
           "            </filter>\n";
}

// Timeline position, then source range; the same numbers when the source is re-cut in place.
void appendRange(std::string& out, const TimelineClip& clip)
{
    const FrameSpan& span = clip.source;
    out += "<start>";
    appendInteger(out, clip.offset);
    out += "</start><end>";
    appendInteger(out, clip.offset + span.end - span.start);
    out += "</end><in>";
    appendInteger(out, span.start);
    out += "</in><out>";
    appendInteger(out, span.end);
    out += "</out>\n";
}

void appendClipItemHead(std::string& out, char kind, std::size_t number, std::string_view name,
                        TimelineRate fps, const TimelineClip& clip)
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
    appendRange(out, clip);
}

} // namespace

Result<std::string> buildPremiereXMEML(std::string_view projectTitle,
                                       const std::filesystem::path& sourceURL,
                                       double durationSeconds, TimelineRate rate,
                                       std::span<const CameraSwitchSegment> segments,
                                       std::span<const ViralHookClip> hooks,
                                       const TimelineOptions& options)
{
    auto placed = timelineFrames(durationSeconds, rate, segments, hooks, HighlightEnds::used);
    if (!placed) return placed.error();
    const TimelineFrames& frames = placed.value();
    const TimelineRate f = frames.rate;
    const bool hasVideo = options.sourceHasVideo;
    const PlacedTimeline timeline = placeOnPieces(frames, options.keptPieces);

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
    appendInteger(out, timeline.totalFrames);
    out += "</duration>\n    ";
    appendRate(out, f);
    out += "\n"
           "    <media>\n"
           "      <video>\n"
           "        <track>\n";

    for (std::size_t c = 0; hasVideo && c < timeline.clips.size(); ++c) {
        const std::size_t i = timeline.clips[c].segment;
        const CameraSwitchSegment& segment = segments[i];
        appendClipItemHead(out, 'v', c + 1, segment.cameraLabel + " (" + segment.speaker + ")", f,
                           timeline.clips[c]);
        appendIndent(out, 12);
        // The file is defined once, in the first video clip item, whatever its time.
        if (c == 0) {
            appendFileDefinition(out, sourceURL, f, frames.totalFrames, true);
        } else {
            out += "<file id=\"file-1\"/>\n";
        }
        if (i < options.framings.size() && !options.framings[i].isFullFrame())
            appendBasicMotion(out, options.framings[i]);
        out += "          </clipitem>\n";
    }

    out += "        </track>\n"
           "      </video>\n"
           "      <audio>\n"
           "        <track>\n";

    for (std::size_t c = 0; c < timeline.clips.size(); ++c) {
        appendClipItemHead(out, 'a', c + 1, segments[timeline.clips[c].segment].cameraLabel + " Audio", f,
                           timeline.clips[c]);
        appendIndent(out, 12);
        // Without pictures there are no video clips, so the first sound clip defines the file.
        if (!hasVideo && c == 0) {
            appendFileDefinition(out, sourceURL, f, frames.totalFrames, false);
        } else {
            out += "<file id=\"file-1\"/>\n";
        }
        out += "          </clipitem>\n";
    }

    out += "        </track>\n"
           "      </audio>\n"
           "    </media>\n";

    for (std::size_t h = 0; h < hooks.size(); ++h) {
        const ViralHookClip& hook = hooks[h];
        const FrameSpan& span = timeline.highlights[h];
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
