#include "FcpxmlWriter.h"

#include "DocumentText.h"
#include "FileUrl.h"
#include "TimelineFrames.h"
#include "XmlEscape.h"

#include <cstddef>

namespace orvane {
namespace {

// "{frames}/{fps}s", a rational time in seconds; at an NTSC rate "{frames × 1001}/{fps × 1000}s".
void appendFrameTime(std::string& out, std::int64_t frames, TimelineRate rate)
{
    appendInteger(out, frames * rate.denominator());
    out += '/';
    appendInteger(out, rate.numerator());
    out += 's';
}

// The rate as format names write it: 30, or 2997 for 30000/1001.
void appendFormatRate(std::string& out, TimelineRate rate)
{
    if (!rate.ntsc) {
        appendInteger(out, rate.timebase);
        return;
    }
    // Hundredths of a frame a second, rounded: 2398, 2997, 5994.
    appendInteger(out, (rate.timebase * 200000 + 1001) / 2002);
}

// Zooms and moves the cut so the framing's point is at the centre of the frame. Positions count
// in percent of the frame height from its centre, x to the right and y up; the picture is
// assumed to fill the width × height format as it does unscaled.
void appendTransform(std::string& out, const CutFraming& framing, std::int64_t width, std::int64_t height)
{
    const double aspect = height > 0 ? static_cast<double>(width) / static_cast<double>(height) : 1.0;
    appendIndent(out, 14);
    out += "<adjust-transform position=\"";
    appendDecimal(out, (0.5 - framing.centerX) * framing.scale * aspect * 100.0, 4);
    out += ' ';
    appendDecimal(out, (framing.centerY - 0.5) * framing.scale * 100.0, 4);
    out += "\" scale=\"";
    appendDecimal(out, framing.scale, 4);
    out += ' ';
    appendDecimal(out, framing.scale, 4);
    out += "\"/>\n";
}

} // namespace

Result<std::string> buildFCPXML(std::string_view projectTitle,
                                const std::filesystem::path& sourceURL, double durationSeconds,
                                std::int64_t width, std::int64_t height, TimelineRate rate,
                                std::span<const CameraSwitchSegment> segments,
                                std::span<const ViralHookClip> hooks,
                                const TimelineOptions& options)
{
    auto placed = timelineFrames(durationSeconds, rate, segments, hooks, HighlightEnds::unused);
    if (!placed) return placed.error();
    const TimelineFrames& frames = placed.value();
    const TimelineRate f = frames.rate;
    const PlacedTimeline timeline = placeOnPieces(frames, options.keptPieces);
    const bool tightened = !options.keptPieces.empty();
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
    appendFormatRate(out, f);
    out += "\" frameDuration=\"";
    appendFrameTime(out, 1, f);
    out += "\" width=\"";
    appendInteger(out, width);
    out += "\" height=\"";
    appendInteger(out, height);
    out += "\"/>\n"
           "    <asset id=\"r2\" name=\"";
    out += title;
    out += "\" start=\"0s\" duration=\"";
    appendFrameTime(out, frames.totalFrames, f);
    out += options.sourceHasVideo ? "\" hasVideo=\"1\"" : "\" hasVideo=\"0\"";
    out += " hasAudio=\"1\" audioSources=\"1\" audioChannels=\"2\" audioRate=\"48000\">\n"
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
    appendFrameTime(out, timeline.totalFrames, f);
    out += "\" tcStart=\"0s\" tcFormat=\"NDF\">\n"
           "          <spine>\n";

    for (const TimelineClip& placedClip : timeline.clips) {
        const std::size_t i = placedClip.segment;
        const CameraSwitchSegment& segment = segments[i];
        const FrameSpan& clip = placedClip.source;
        const std::int64_t length = clip.end - clip.start;
        appendIndent(out, 12);
        out += "<asset-clip name=\"";
        appendXmlEscaped(out, segment.cameraLabel + " (" + segment.speaker + ")");
        out += "\" ref=\"r2\" offset=\"";
        appendFrameTime(out, placedClip.offset, f);
        out += "\" start=\"";
        appendFrameTime(out, clip.start, f);
        out += "\" duration=\"";
        appendFrameTime(out, clip.end - clip.start, f);
        out += "\">\n";
        if (i < options.framings.size() && !options.framings[i].isFullFrame())
            appendTransform(out, options.framings[i], width, height);
        // Membership is decided in seconds, before rounding; a highlight starting exactly at a
        // segment's end belongs to the next segment.
        // A tightened timeline has several clips per segment: the marker goes on the clip where
        // the moved highlight starts, at its place in that clip's source.
        for (std::size_t h = 0; h < hooks.size(); ++h) {
            const ViralHookClip& hook = hooks[h];
            const std::int64_t onTimeline = timeline.highlights[h].start;
            if (tightened ? !(placedClip.offset <= onTimeline && onTimeline < placedClip.offset + length)
                          : !(segment.start <= hook.start && hook.start < segment.end)) continue;
            appendIndent(out, 14);
            out += "<chapter-marker start=\"";
            appendFrameTime(out, tightened ? clip.start + onTimeline - placedClip.offset : frames.highlights[h].start, f);
            out += "\" duration=\"";
            appendFrameTime(out, 1, f);
            out += "\" value=\"";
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
