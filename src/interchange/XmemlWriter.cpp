/*
 * Builds a Premiere-style XMEML sequence by appending text to one string. timelineFrames turns the
 * seconds into frames, and placeOnPieces lays the cuts on the kept pieces; with camera or sound
 * files, cameraFileClips and soundFileClips then map each placed clip onto a file. The document is
 * written in order: the video track, the audio track, one extra audio track per sound file, then
 * the markers. The `defined` flags, and the first-item test on sound tracks, ensure each file is
 * written in full once, before any reference to it.
 */
#include "XmemlWriter.h"

#include "DocumentText.h"
#include "FileClips.h"
#include "FileUrl.h"
#include "TimelineFrames.h"
#include "XmlEscape.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orvane {
namespace {

void appendRate(std::string& out, TimelineRate rate)
{
    out += "<rate><timebase>";
    appendInteger(out, rate.timebase);
    out += rate.ntsc ? "</timebase><ntsc>TRUE</ntsc></rate>" : "</timebase><ntsc>FALSE</ntsc></rate>";
}

// The one definition of file `number` (file-1 the source or the first camera); a file without
// pictures says so with its media element.
void appendFileDefinition(std::string& out, std::size_t number, const std::filesystem::path& sourceURL,
                          TimelineRate rate, std::int64_t totalFrames, bool hasVideo)
{
    out += "<file id=\"file-";
    appendInteger(out, static_cast<std::int64_t>(number));
    out += "\"><name>";
    appendXmlEscaped(out, sourceURL.filename().string());
    out += "</name><pathurl>";
    appendXmlEscaped(out, fileUrlText(sourceURL));
    out += "</pathurl>";
    appendRate(out, rate);
    out += "<duration>";
    appendInteger(out, totalFrames);
    out += "</duration>";
    // Files with pictures carry no media element at all; files without are described as
    // two-channel sound.
    if (!hasVideo) out += "<media><audio><channelcount>2</channelcount></audio></media>";
    out += "</file>\n";
}

// A bare reference by id. It only resolves when the full definition with the same number appears
// earlier in the document.
void appendFileReference(std::string& out, std::size_t number)
{
    out += "<file id=\"file-";
    appendInteger(out, static_cast<std::int64_t>(number));
    out += "\"/>\n";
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
    // A scale of 1.5 is written as 150.0000.
    appendDecimal(out, framing.scale * 100.0, 4);
    out += "</value>\n"
           "                </parameter>\n"
           "                <parameter authoringApp=\"PremierePro\">\n"
           "                  <parameterid>center</parameterid>\n"
           "                  <name>Center</name>\n"
           "                  <value>\n"
           "                    <horiz>";
    // The offset grows with the zoom: centerX 0.25 at scale 2 gives horiz 0.5, which moves the
    // clip half a frame width to the right.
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

// Where a clip item sits on the timeline (sequence frames) and what it takes of its file (frames
// at the clip item's rate); the same numbers when the one source is re-cut in place.
struct ClipItemRange {
    std::int64_t start = 0;
    std::int64_t end = 1;
    std::int64_t in = 0;
    std::int64_t out = 1;
};

// The timeline length equals the source's length in sequence frames: offset 100 with source 30 to
// 80 gives start 100, end 150, in 30, out 80.
ClipItemRange rangeOf(const TimelineClip& clip)
{
    return {clip.offset, clip.offset + clip.source.end - clip.source.start, clip.source.start, clip.source.end};
}

ClipItemRange rangeOf(const FileClip& clip)
{
    // A file clip carries its own length, because in and out are counted at the file's rate while
    // start and end are sequence frames.
    return {clip.offset, clip.offset + clip.length, clip.source.start, clip.source.end};
}

// Opens the clip item and leaves it open; the caller writes the file element, any filter and the
// closing tag. The kind prefix keeps ids distinct between the video, audio and sound tracks, which
// all number from 1.
void appendClipItemHead(std::string& out, std::string_view kind, std::size_t number, std::string_view name,
                        TimelineRate fps, const ClipItemRange& range)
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
    out += "<start>";
    appendInteger(out, range.start);
    out += "</start><end>";
    appendInteger(out, range.end);
    out += "</end><in>";
    appendInteger(out, range.in);
    out += "</in><out>";
    appendInteger(out, range.out);
    out += "</out>\n";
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
    // A time that cannot be turned into frames ends the build here, and the error is passed on.
    if (!placed) return placed.error();
    const TimelineFrames& frames = placed.value();
    // Every later count uses the rate that timelineFrames returned, not the `rate` argument.
    const TimelineRate f = frames.rate;
    const bool hasVideo = options.sourceHasVideo;
    const PlacedTimeline timeline = placeOnPieces(frames, options.keptPieces);
    const bool files = timelineUsesFiles(options);

    std::string out;
    // This is only a size estimate; the string still grows past it when needed.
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
    // The sequence duration comes from the placed timeline. The source file's definitions instead
    // use frames.totalFrames, the whole source.
    appendInteger(out, timeline.totalFrames);
    out += "</duration>\n    ";
    appendRate(out, f);
    out += "\n"
           "    <media>\n"
           "      <video>\n"
           "        <track>\n";

    // With camera files each clip item takes its camera's file, counted at that file's rate; each
    // file is defined in full where it is first used and referred to by its id after that.
    std::vector<FileClip> cameraClips;
    std::vector<FileClip> soundClips;
    if (files) {
        // Either failure returns before any document is produced. The lambdas below look up camera
        // clips by the same index as timeline.clips.
        auto placedCameras = cameraFileClips(timeline, f, segments, options.cameraFiles);
        if (!placedCameras) return placedCameras.error();
        auto placedSounds = soundFileClips(timeline, f, options.soundFiles);
        if (!placedSounds) return placedSounds.error();
        cameraClips = std::move(placedCameras.value());
        soundClips = std::move(placedSounds.value());
    }
    const auto clipRate = [&](std::size_t c) { return files ? cameraFileRate(options.cameraFiles[cameraClips[c].file]) : f; };
    const auto clipRange = [&](std::size_t c) { return files ? rangeOf(cameraClips[c]) : rangeOf(timeline.clips[c]); };
    // One flag per camera file, or a single flag for the one source, indexed by file number minus
    // one.
    std::vector<bool> defined(files ? options.cameraFiles.size() : 1, false);

    // With no pictures the loop does not run and the video track stays empty.
    for (std::size_t c = 0; hasVideo && c < timeline.clips.size(); ++c) {
        const std::size_t i = timeline.clips[c].segment;
        const CameraSwitchSegment& segment = segments[i];
        appendClipItemHead(out, "v", c + 1, segment.cameraLabel + " (" + segment.speaker + ")", clipRate(c),
                           clipRange(c));
        appendIndent(out, 12);
        // Each file is defined once, in the first video clip item that shows it, whatever its time.
        const std::size_t file = files ? cameraClips[c].file : 0;
        if (!defined[file]) {
            defined[file] = true;
            if (files) {
                const TimelineFile& camera = options.cameraFiles[file];
                // Camera file k is written as file-(k+1), with its duration counted in that
                // camera's own frames.
                appendFileDefinition(out, file + 1, camera.path, clipRate(c), fileFrameCount(camera, clipRate(c)), true);
            } else {
                appendFileDefinition(out, 1, sourceURL, f, frames.totalFrames, true);
            }
        } else {
            appendFileReference(out, file + 1);
        }
        // Framings are indexed by segment, not by clip item, so clip items from the same segment
        // share a framing. A missing or full-frame entry writes no filter.
        if (i < options.framings.size() && !options.framings[i].isFullFrame())
            appendBasicMotion(out, options.framings[i]);
        out += "          </clipitem>\n";
    }

    out += "        </track>\n"
           "      </video>\n"
           "      <audio>\n"
           "        <track>\n";

    // The audio track mirrors the video track item for item, with the same ranges, rates and file
    // numbers. It is written even when there are no pictures.
    for (std::size_t c = 0; c < timeline.clips.size(); ++c) {
        appendClipItemHead(out, "a", c + 1, segments[timeline.clips[c].segment].cameraLabel + " Audio", clipRate(c),
                           clipRange(c));
        appendIndent(out, 12);
        // Without pictures there are no video clips, so the first sound clip defines the file.
        if (!hasVideo && c == 0) {
            appendFileDefinition(out, 1, sourceURL, f, frames.totalFrames, false);
        } else {
            appendFileReference(out, files ? cameraClips[c].file + 1 : 1);
        }
        out += "          </clipitem>\n";
    }

    // Each sound file on a track of its own, counted at the sequence's rate, numbered after the cameras.
    for (std::size_t file = 0; file < (files ? options.soundFiles.size() : 0); ++file) {
        const TimelineFile& sound = options.soundFiles[file];
        // Sound files are numbered after all cameras: with three camera files, the first sound
        // file is file-4.
        const std::size_t number = options.cameraFiles.size() + file + 1;
        // The kinds s1, s2 and so on keep clip item ids distinct between sound tracks.
        const std::string kind = "s" + std::to_string(file + 1);
        // Closes the track before it and opens this file's own track; the last open track is
        // closed after the loop.
        out += "        </track>\n"
               "        <track>\n";
        std::size_t item = 0;
        // All sound clips are scanned for each file, and only that file's clips are kept, numbered
        // from 1 on each track.
        for (const FileClip& clip : soundClips) {
            if (clip.file != file) continue;
            appendClipItemHead(out, kind, ++item, sound.path.filename().string(), f, rangeOf(clip));
            appendIndent(out, 12);
            // The first clip item on this track defines the file; later items only refer to it.
            if (item == 1) {
                appendFileDefinition(out, number, sound.path, f, fileFrameCount(sound, f), false);
            } else {
                appendFileReference(out, number);
            }
            out += "          </clipitem>\n";
        }
    }

    out += "        </track>\n"
           "      </audio>\n"
           "    </media>\n";

    for (std::size_t h = 0; h < hooks.size(); ++h) {
        const ViralHookClip& hook = hooks[h];
        // Highlights are looked up by the hook's index, one span per hook, in sequence frames.
        const FrameSpan& span = timeline.highlights[h];
        out += "    <marker>\n"
               "      <name>";
        // The marker name reads "#rank [score] title"; the hook text goes in the comment.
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
