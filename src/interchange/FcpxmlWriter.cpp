#include "FcpxmlWriter.h"

#include "DocumentText.h"
#include "FcpxmlAssets.h"
#include "FcpxmlTime.h"
#include "FileClips.h"
#include "TimelineFrames.h"
#include "XmlEscape.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace orvane {
namespace {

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

// The camera and sound files of an episode recorded as several, placed on the timeline.
struct PlacedFiles {
    FcpxmlFileAssets assets;
    std::vector<FileClip> cameraClips;
    std::vector<FileClip> soundClips;
    // The sound clips anchored to each spine clip: those that begin while it plays.
    std::vector<std::vector<std::size_t>> soundsOfClip;
};

std::vector<std::vector<std::size_t>> anchorSounds(const PlacedTimeline& timeline, const std::vector<FileClip>& sounds)
{
    std::vector<std::vector<std::size_t>> anchored(timeline.clips.size());
    if (timeline.clips.empty()) return anchored;
    for (std::size_t s = 0; s < sounds.size(); ++s) {
        const auto after = std::upper_bound(timeline.clips.begin(), timeline.clips.end(), sounds[s].offset,
                                            [](std::int64_t offset, const TimelineClip& clip) { return offset < clip.offset; });
        const auto parent = after == timeline.clips.begin() ? std::size_t{0} : static_cast<std::size_t>(after - timeline.clips.begin() - 1);
        anchored[parent].push_back(s);
    }
    return anchored;
}

// A sound file below its spine clip (lane -1 for the first file, -2 for the next, ...), anchored at
// `anchor` of the spine clip's own time.
void appendConnectedSound(std::string& out, const FileClip& sound, const TimelineOptions& options,
                          const FcpxmlFileAssets& assets, FcpxmlTime anchor, TimelineRate rate)
{
    appendIndent(out, 14);
    out += "<asset-clip name=\"";
    appendXmlEscaped(out, options.soundFiles[sound.file].path.filename().string());
    out += "\" ref=\"";
    out += assets.sounds[sound.file];
    out += "\" lane=\"";
    appendInteger(out, -static_cast<std::int64_t>(sound.file) - 1);
    out += "\" offset=\"";
    appendTime(out, anchor);
    out += "\" start=\"";
    appendFrameTime(out, sound.source.start, rate);
    out += "\" duration=\"";
    appendFrameTime(out, sound.length, rate);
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
    const bool files = timelineUsesFiles(options);
    const std::string title = xmlEscape(projectTitle);

    PlacedFiles placedFiles;
    if (files) {
        auto cameraClips = cameraFileClips(timeline, f, segments, options.cameraFiles);
        if (!cameraClips) return cameraClips.error();
        auto soundClips = soundFileClips(timeline, f, options.soundFiles);
        if (!soundClips) return soundClips.error();
        placedFiles.cameraClips = std::move(cameraClips.value());
        placedFiles.soundClips = std::move(soundClips.value());
        placedFiles.soundsOfClip = anchorSounds(timeline, placedFiles.soundClips);
    }

    std::string out;
    out.reserve(1024 + segments.size() * 160 + hooks.size() * 120);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE fcpxml>\n"
           "<fcpxml version=\"1.11\">\n"
           "  <resources>\n";
    appendFormat(out, "r1", width, height, f);
    if (files) {
        placedFiles.assets = appendFileAssets(out, options, width, height, f);
    } else {
        appendAsset(out, "r2", projectTitle, frameTime(frames.totalFrames, f), options.sourceHasVideo, {}, sourceURL);
    }
    out += "  </resources>\n"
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

    for (std::size_t c = 0; c < timeline.clips.size(); ++c) {
        const TimelineClip& placedClip = timeline.clips[c];
        const std::size_t i = placedClip.segment;
        const CameraSwitchSegment& segment = segments[i];
        const FrameSpan& clip = placedClip.source;
        const std::int64_t length = clip.end - clip.start;
        // A clip's own time: the source's frames, or with camera files its file's frames at the
        // file's rate.
        const TimelineFile* file = files ? &options.cameraFiles[placedFiles.cameraClips[c].file] : nullptr;
        const FcpxmlTime start = file ? frameTime(placedFiles.cameraClips[c].source.start, cameraFileRate(*file))
                                      : frameTime(clip.start, f);
        const auto ownTime = [&](std::int64_t onTimeline) { return start + frameTime(onTimeline - placedClip.offset, f); };
        appendIndent(out, 12);
        out += "<asset-clip name=\"";
        appendXmlEscaped(out, segment.cameraLabel + " (" + segment.speaker + ")");
        out += "\" ref=\"";
        out += file ? placedFiles.assets.cameras[placedFiles.cameraClips[c].file] : "r2";
        out += "\" offset=\"";
        appendFrameTime(out, placedClip.offset, f);
        out += "\" start=\"";
        appendTime(out, start);
        out += "\" duration=\"";
        appendFrameTime(out, length, f);
        out += "\">\n";
        if (i < options.framings.size() && !options.framings[i].isFullFrame()) {
            const bool ownSize = file && file->width > 0 && file->height > 0;
            appendTransform(out, options.framings[i], ownSize ? file->width : width, ownSize ? file->height : height);
        }
        if (files) {
            for (const std::size_t s : placedFiles.soundsOfClip[c]) {
                const FileClip& sound = placedFiles.soundClips[s];
                appendConnectedSound(out, sound, options, placedFiles.assets, ownTime(sound.offset), f);
            }
        }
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
            if (files) {
                appendTime(out, ownTime(std::max(onTimeline, placedClip.offset)));
            } else {
                appendFrameTime(out, tightened ? clip.start + onTimeline - placedClip.offset : frames.highlights[h].start, f);
            }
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
