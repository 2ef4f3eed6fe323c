/*
 * Tests that the FCPXML and XMEML timeline writers turn the same episode into the documents
 * expected of them. An Episode holds every input with a one-segment, one-highlight default, and
 * its fcpxml() and xmeml() pass those inputs to buildFCPXML and buildPremiereXMEML. documentOf
 * unwraps each Result into text, which is then compared whole, against golden files, or searched
 * for expected and forbidden pieces. The DocumentCase table is shared by the substring suite and
 * the xmllint test, so every case there is also parsed and, for FCPXML, checked against the DTD.
 * Separate tests cover kept-piece timelines, source-rate mapping and the errors given for times
 * that cannot be counted in frames.
 */
#include "FcpxmlWriter.h"
#include "PunchInFraming.h"
#include "StudioProject.h"
#include "XmemlWriter.h"
#include "XmlLint.h"

#include "SkipOutsideCi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <unistd.h>
#include <string>
#include <vector>

namespace orvane {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// Default source for every episode; the expected documents show it as a file URL in both formats
// and as a bare file name in XMEML's file element.
const fs::path kSampleSource = "/Volumes/Studio/Ep148-4K-MultiCam.mp4";

// Builds a segment in the field order the writers' segment type takes, always on camera 1 and with
// an empty last field. The duration is end minus start, so a backwards segment such as 5 to 3 s
// gets −2 here; the writers still give it one frame.
CameraSwitchSegment segment(std::string label, std::string speaker, double start, double end)
{
    return {std::move(speaker), 1, std::move(label), start, end, end - start, ""};
}

// The last three fields are fixed for every highlight these tests build. Title and score show up
// as "[score] title" in both formats, the rank as "#rank" in XMEML, and the hook text as XMEML's
// marker comment.
ViralHookClip highlight(std::int64_t rank, std::string title, double start, double end,
                        std::int64_t score, std::string hook = "“Hook…”")
{
    return {rank, std::move(title), start, end, score, std::move(hook), "", 4, {1, 2}};
}

// Everything both writers are given, with the one-segment, one-highlight episode as default.
struct Episode {
    std::string title = "Ep 148";
    fs::path source = kSampleSource;
    double durationSeconds = 100.0;
    std::int64_t width = 1920;
    std::int64_t height = 1080;
    // Assigned as a plain integer, as with 30 here, it is written as a non-NTSC rate (ntsc FALSE).
    // NTSC cases set it through timelineRateForFps instead.
    TimelineRate fps = 30;
    TimelineOptions options;
    // One segment over the whole 100 s. At 30 fps that gives the 3000-frame clip in the byte-exact
    // documents.
    std::vector<CameraSwitchSegment> segments{segment("Cam 1", "SPEAKER_00", 0.0, 100.0)};
    // At 30 fps, 11.4 s is frame 342 and 33.2 s is frame 996. FCPXML writes only the start, as a
    // one-frame chapter marker, while XMEML writes both ends.
    std::vector<ViralHookClip> hooks{
        highlight(1, "Why clippers win", 11.4, 33.2, 92, "“Nobody talks about clippers…”")};

    // Only FCPXML takes the picture size; it appears in the format element's width and height.
    Result<std::string> fcpxml() const
    {
        return buildFCPXML(title, source, durationSeconds, width, height, fps, segments, hooks,
                           options);
    }
    Result<std::string> xmeml() const
    {
        return buildPremiereXMEML(title, source, durationSeconds, fps, segments, hooks, options);
    }
};

// Records a failed expectation with the writer's error message and returns an empty string. The
// test goes on, and every later search or comparison then fails instead of reading a value that is
// not there.
std::string documentOf(const Result<std::string>& result)
{
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message);
    return result.ok() ? result.value() : "";
}

// Starts from the defaults, so source, width, height and options stay as in Episode. The sample's
// rate is rounded to a whole number with llround, so 29.97 becomes 30.
Episode sampleEpisode()
{
    const StudioProject sample = StudioProject::livingSample();
    Episode episode;
    episode.title = sample.title;
    episode.durationSeconds = sample.durationSeconds;
    episode.fps = std::llround(sample.fps);
    episode.segments = sample.cameraSegments;
    episode.hooks = sample.hooks;
    return episode;
}

// Reads in binary mode so the golden files compare byte for byte. A file that cannot be opened
// reads as an empty string.
std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Pins every byte of both documents for the default episode. Any change to indentation, attribute
// order or escaping in either writer must be mirrored here and in the golden files.
TEST(TimelineWriters, OneSegmentEpisodeIsByteExact)
{
    const Episode episode;
    EXPECT_EQ(documentOf(episode.fcpxml()), R"x(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE fcpxml>
<fcpxml version="1.11">
  <resources>
    <format id="r1" name="FFVideoFormat1080p30" frameDuration="1/30s" width="1920" height="1080"/>
    <asset id="r2" name="Ep 148" start="0s" duration="3000/30s" hasVideo="1" hasAudio="1" audioSources="1" audioChannels="2" audioRate="48000">
      <media-rep kind="original-media" src="file:///Volumes/Studio/Ep148-4K-MultiCam.mp4"/>
    </asset>
  </resources>
  <library>
    <event name="Orvane Studio">
      <project name="Ep 148 — Multi-Cam Switched">
        <sequence format="r1" duration="3000/30s" tcStart="0s" tcFormat="NDF">
          <spine>
            <asset-clip name="Cam 1 (SPEAKER_00)" ref="r2" offset="0/30s" start="0/30s" duration="3000/30s">
              <chapter-marker start="342/30s" duration="1/30s" value="[92] Why clippers win"/>
            </asset-clip>
          </spine>
        </sequence>
      </project>
    </event>
  </library>
</fcpxml>
)x");
    // In XMEML only the video clip carries the full file element; the audio clip refers back to it
    // with an empty element of the same id.
    EXPECT_EQ(documentOf(episode.xmeml()), R"x(<?xml version="1.0" encoding="UTF-8"?>
<xmeml version="5">
  <sequence id="orvane-seq-1">
    <name>Ep 148 — Orvane Multi-Cam</name>
    <duration>3000</duration>
    <rate><timebase>30</timebase><ntsc>FALSE</ntsc></rate>
    <media>
      <video>
        <track>
          <clipitem id="clipitem-v-1">
            <name>Cam 1 (SPEAKER_00)</name>
            <rate><timebase>30</timebase><ntsc>FALSE</ntsc></rate>
            <start>0</start><end>3000</end><in>0</in><out>3000</out>
            <file id="file-1"><name>Ep148-4K-MultiCam.mp4</name><pathurl>file:///Volumes/Studio/Ep148-4K-MultiCam.mp4</pathurl><rate><timebase>30</timebase><ntsc>FALSE</ntsc></rate><duration>3000</duration></file>
          </clipitem>
        </track>
      </video>
      <audio>
        <track>
          <clipitem id="clipitem-a-1">
            <name>Cam 1 Audio</name>
            <rate><timebase>30</timebase><ntsc>FALSE</ntsc></rate>
            <start>0</start><end>3000</end><in>0</in><out>3000</out>
            <file id="file-1"/>
          </clipitem>
        </track>
      </audio>
    </media>
    <marker>
      <name>#1 [92] Why clippers win</name>
      <comment>“Nobody talks about clippers…”</comment>
      <in>342</in><out>996</out>
    </marker>
  </sequence>
</xmeml>
)x");
}

// ORVANE_SOURCE_DIR is a macro holding the root the golden files are found under.
TEST(TimelineWriters, SampleEpisodeMatchesTheGoldenDocuments)
{
    const fs::path golden = fs::path(ORVANE_SOURCE_DIR) / "tests/interchange/golden";
    const Episode sample = sampleEpisode();
    EXPECT_EQ(documentOf(sample.fcpxml()), readText(golden / "sample-episode.fcpxml"));
    EXPECT_EQ(documentOf(sample.xmeml()), readText(golden / "sample-episode-premiere.xml"));
}

// An episode and pieces of text (whole lines, with their indentation) that each document must or
// must not contain.
struct DocumentCase {
    const char* name;
    // A factory rather than a stored Episode, so each test that uses the case builds its own fresh
    // copy.
    std::function<Episode()> make;
    // Each entry is searched as a plain substring and may span several lines, with their newlines
    // and indentation.
    std::vector<std::string> fcpxmlHas;
    std::vector<std::string> xmemlHas;
    std::vector<std::string> fcpxmlLacks = {};
    std::vector<std::string> xmemlLacks = {};
};

// Built once on first call as a function-local static and shared by the parameterized suite and
// the xmllint test. Both therefore see the same cases in the same order.
const std::vector<DocumentCase>& documentCases()
{
    static const std::vector<DocumentCase> cases = {
        {"FpsZeroIsOne",
         [] {
             Episode e;
             // A zero rate is written as 1 fps. 100 s is 100 frames, and the highlight's 11.4 s
             // and 33.2 s round to 11 and 33.
             e.fps = 0;
             return e;
         },
         {R"x(    <format id="r1" name="FFVideoFormat1080p1" frameDuration="1/1s" width="1920" height="1080"/>)x",
          R"x(        <sequence format="r1" duration="100/1s" tcStart="0s" tcFormat="NDF">)x",
          R"x(            <asset-clip name="Cam 1 (SPEAKER_00)" ref="r2" offset="0/1s" start="0/1s" duration="100/1s">)x",
          R"x(              <chapter-marker start="11/1s" duration="1/1s" value="[92] Why clippers win"/>)x"},
         {"    <duration>100</duration>",
          "    <rate><timebase>1</timebase><ntsc>FALSE</ntsc></rate>",
          "      <in>11</in><out>33</out>"}},
        {"NegativeFpsIsOne",
         [] {
             Episode e;
             // A negative rate falls back to 1 fps just as zero does.
             e.fps = -24;
             return e;
         },
         {R"x(name="FFVideoFormat1080p1" frameDuration="1/1s")x"},
         {"<timebase>1</timebase>"}},
        // Ten minutes of a 23.976 source are 14 386 frames, not the 14 400 of a 24 fps count.
        {"FilmNtscCountsExactFrames",
         [] {
             Episode e;
             // Maps to timebase 24 with NTSC set, so frames are 1001/24000 s long. 600 s is
             // 14385.6 frames, rounded to 14386, which FCPXML writes as 14386 × 1001 =
             // 14400386/24000s.
             e.fps = timelineRateForFps(23.976);
             e.durationSeconds = 600.0;
             // The cut at 300 s is frame 7192.8, rounded to 7193 (7200193/24000s). Cam 2 then runs
             // 14386 − 7193 = 7193 frames.
             e.segments = {segment("Cam 1", "S0", 0.0, 300.0), segment("Cam 2", "S1", 300.0, 600.0)};
             // 599 s is frame 14361.6, rounded to 14362 = 14376362/24000s. XMEML's marker runs
             // from 14362 to the end frame 14386.
             e.hooks = {highlight(1, "Late", 599.0, 600.0, 90)};
             return e;
         },
         {R"x(    <format id="r1" name="FFVideoFormat1080p2398" frameDuration="1001/24000s" width="1920" height="1080"/>)x",
          R"x(<asset id="r2" name="Ep 148" start="0s" duration="14400386/24000s" )x",
          R"x(<sequence format="r1" duration="14400386/24000s" tcStart="0s" tcFormat="NDF">)x",
          R"x(            <asset-clip name="Cam 2 (S1)" ref="r2" offset="7200193/24000s" start="7200193/24000s" duration="7200193/24000s">)x",
          R"x(              <chapter-marker start="14376362/24000s" duration="1001/24000s" value="[90] Late"/>)x"},
         {"    <duration>14386</duration>\n    <rate><timebase>24</timebase><ntsc>TRUE</ntsc></rate>\n",
          "            <rate><timebase>24</timebase><ntsc>TRUE</ntsc></rate>\n"
          "            <start>7193</start><end>14386</end><in>7193</in><out>14386</out>\n",
          "<rate><timebase>24</timebase><ntsc>TRUE</ntsc></rate><duration>14386</duration></file>",
          "      <in>14362</in><out>14386</out>"},
         {"1/24s"},
         {"FALSE"}},
        {"VideoNtscRates",
         [] {
             Episode e;
             // 100 s at 30000/1001 fps is exactly 2997 frames, which FCPXML writes as 2997 × 1001
             // = 2999997/30000s. Without hooks no marker line is added.
             e.fps = timelineRateForFps(29.97);
             e.hooks.clear();
             return e;
         },
         {R"x(name="FFVideoFormat1080p2997" frameDuration="1001/30000s")x",
          R"x(duration="2999997/30000s")x"},
         {"    <duration>2997</duration>\n    <rate><timebase>30</timebase><ntsc>TRUE</ntsc></rate>\n"}},
        {"HighFrameNtscRate",
         [] {
             Episode e;
             // 100 s at 60000/1001 fps is 5994 frames, or 5994 × 1001 = 5999994/60000s.
             e.fps = timelineRateForFps(59.94);
             e.hooks.clear();
             return e;
         },
         {R"x(name="FFVideoFormat1080p5994" frameDuration="1001/60000s")x",
          R"x(duration="5999994/60000s")x"},
         {"<rate><timebase>60</timebase><ntsc>TRUE</ntsc></rate>", "<duration>5994</duration>"}},
        {"SoundOnlySourceHasNoVideo",
         [] {
             Episode e;
             // With no video, FCPXML marks the asset hasVideo="0" and XMEML leaves its video track
             // empty. The first audio clip then carries the full file element, including a
             // two-channel audio description.
             e.options.sourceHasVideo = false;
             // Starts at 50 s, frame 1500, so the second audio clip covers frames 1500 to 3000 and
             // only refers to file-1.
             e.segments.push_back(segment("Cam 2", "S1", 50.0, 100.0));
             return e;
         },
         {R"x(duration="3000/30s" hasVideo="0" hasAudio="1" )x"},
         {"      <video>\n        <track>\n        </track>\n      </video>\n",
          "          <clipitem id=\"clipitem-a-1\">\n            <name>Cam 1 Audio</name>\n"
          "            <rate><timebase>30</timebase><ntsc>FALSE</ntsc></rate>\n"
          "            <start>0</start><end>3000</end><in>0</in><out>3000</out>\n"
          "            <file id=\"file-1\"><name>Ep148-4K-MultiCam.mp4</name><pathurl>file:///Volumes/Studio/Ep148-4K-MultiCam.mp4</pathurl>"
          "<rate><timebase>30</timebase><ntsc>FALSE</ntsc></rate><duration>3000</duration>"
          "<media><audio><channelcount>2</channelcount></audio></media></file>\n",
          "          <clipitem id=\"clipitem-a-2\">\n            <name>Cam 2 Audio</name>\n"
          "            <rate><timebase>30</timebase><ntsc>FALSE</ntsc></rate>\n"
          "            <start>1500</start><end>3000</end><in>1500</in><out>3000</out>\n"
          "            <file id=\"file-1\"/>\n"},
         {"hasVideo=\"1\""},
         {"clipitem-v-"}},
        {"PunchInTransformsSitBeforeTheMarkers",
         [] {
             Episode e;
             // At 29.97 fps the 50 s cut is frame 1498.5, which rounds up to 1499 =
             // 1500499/30000s. Wide gets the remaining 2997 − 1499 = 1498 frames, or
             // 1499498/30000s.
             e.fps = timelineRateForFps(29.97);
             e.segments = {segment("Cam 1", "S0", 0.0, 50.0), segment("Wide", "S1", 50.0, 100.0)};
             // One framing per segment in segment order. Camera 1's punch-in makes the transform
             // line sit right after its asset-clip opening and before its chapter marker, while
             // camera 4's framing adds nothing to the Wide clip in either format.
             e.options.framings = {punchInFraming(1), punchInFraming(4)};
             return e;
         },
         {"offset=\"0/30000s\" start=\"0/30000s\" duration=\"1500499/30000s\">\n"
          "              <adjust-transform position=\"56.8889 0\" scale=\"2 2\"/>\n"
          "              <chapter-marker start=",
          "            <asset-clip name=\"Wide (S1)\" ref=\"r2\" offset=\"1500499/30000s\" start=\"1500499/30000s\" duration=\"1499498/30000s\">\n"
          "            </asset-clip>\n"},
         {"<file id=\"file-1\"><name>Ep148-4K-MultiCam.mp4</name>",
          "</file>\n            <filter>\n              <effect>\n                <name>Basic Motion</name>\n"},
         {},
         {"<name>Wide (S1)</name>\n            <rate><timebase>30</timebase><ntsc>TRUE</ntsc></rate>\n"
          "            <start>1499</start><end>2997</end><in>1499</in><out>2997</out>\n"
          "            <file id=\"file-1\"/>\n            <filter>"}},
        {"DurationBelowHalfAFrameIsOneFrame",
         [] {
             Episode e;
             // 0.01 s is 0.3 of a frame, which would round to zero; the writers write one frame
             // instead.
             e.durationSeconds = 0.01;
             e.segments.clear();
             return e;
         },
         {R"x(<asset id="r2" name="Ep 148" start="0s" duration="1/30s" )x",
          R"x(<sequence format="r1" duration="1/30s" )x"},
         {"    <duration>1</duration>"}},
        {"DegenerateSegmentsGetAtLeastOneFrame",
         [] {
             Episode e;
             // Backwards starts at frame 150 and gets one frame. Tiny's 0.3 frame rounds to
             // nothing and becomes one frame at 300. Early's negative start is written from frame
             // 0, ending at frame 30.
             e.segments = {segment("Backwards", "S0", 5.0, 3.0), segment("Tiny", "S1", 10.0, 10.01),
                           segment("Early", "S2", -2.0, 1.0)};
             e.hooks.clear();
             return e;
         },
         {R"x(            <asset-clip name="Backwards (S0)" ref="r2" offset="150/30s" start="150/30s" duration="1/30s">)x",
          R"x(            <asset-clip name="Tiny (S1)" ref="r2" offset="300/30s" start="300/30s" duration="1/30s">)x",
          R"x(            <asset-clip name="Early (S2)" ref="r2" offset="0/30s" start="0/30s" duration="30/30s">)x"},
         {"            <start>150</start><end>151</end><in>150</in><out>151</out>\n",
          "            <start>300</start><end>301</end><in>300</in><out>301</out>\n",
          "            <start>0</start><end>30</end><in>0</in><out>30</out>\n"}},
        {"HalfFrameStartsRoundUp",
         [] {
             Episode e;
             // 1/60 s is exactly half a frame at 30 fps and rounds up to frame 1. The clip then
             // runs to frame 30, 29 frames long.
             e.segments = {segment("Cam 1", "S0", 1.0 / 60.0, 1.0)};
             // The end lies before the start, so XMEML's marker gets one frame, from 1 to 2.
             e.hooks = {highlight(1, "Half", 1.0 / 60.0, -5.0, 90)};
             return e;
         },
         {R"x(offset="1/30s" start="1/30s" duration="29/30s">)x",
          R"x(              <chapter-marker start="1/30s" duration="1/30s" value="[90] Half"/>)x"},
         {"<start>1</start><end>30</end><in>1</in><out>30</out>", "      <in>1</in><out>2</out>"}},
        {"HighlightAtASegmentEndBelongsToTheNext",
         [] {
             Episode e;
             // The highlight at 10 s, frame 300, is where Cam 1 ends and Cam 2 begins. Its marker
             // goes to Cam 2 only.
             e.segments = {segment("Cam 1", "S0", 0.0, 10.0), segment("Cam 2", "S1", 10.0, 20.0)};
             e.hooks = {highlight(1, "Boundary", 10.0, 15.0, 90)};
             return e;
         },
         {R"x(            <asset-clip name="Cam 1 (S0)" ref="r2" offset="0/30s" start="0/30s" duration="300/30s">
            </asset-clip>
            <asset-clip name="Cam 2 (S1)" ref="r2" offset="300/30s" start="300/30s" duration="300/30s">
              <chapter-marker start="300/30s" duration="1/30s" value="[90] Boundary"/>
            </asset-clip>
)x"},
         {"      <in>300</in><out>450</out>"}},
        {"OverlapsRepeatMarkersAndStrayHighlightsGetNone",
         [] {
             Episode e;
             // The segments overlap from 10 to 20 s, so the highlight at 15 s (frame 450) falls in
             // both and each clip gets its own chapter marker.
             e.segments = {segment("Cam 1", "S0", 0.0, 20.0), segment("Cam 2", "S1", 10.0, 30.0)};
             // At 40 to 45 s this highlight lies in no segment. FCPXML writes no chapter marker
             // for it, but XMEML still writes a sequence marker at frames 1200 to 1350 with the
             // default hook text.
             e.hooks = {highlight(1, "Both", 15.0, 16.0, 91), highlight(2, "Outside", 40.0, 45.0, 88)};
             return e;
         },
         {R"x(            <asset-clip name="Cam 1 (S0)" ref="r2" offset="0/30s" start="0/30s" duration="600/30s">
              <chapter-marker start="450/30s" duration="1/30s" value="[91] Both"/>
            </asset-clip>
            <asset-clip name="Cam 2 (S1)" ref="r2" offset="300/30s" start="300/30s" duration="600/30s">
              <chapter-marker start="450/30s" duration="1/30s" value="[91] Both"/>
            </asset-clip>
)x"},
         {"      <name>#2 [88] Outside</name>\n      <comment>“Hook…”</comment>\n      <in>1200</in><out>1350</out>"},
         {"Outside"}},
        {"NoSegmentsLeaveEmptyTracks",
         [] {
             Episode e;
             // With no clips the spine and both tracks are empty, and XMEML writes no file element
             // anywhere, though the sequence marker is still written.
             e.segments.clear();
             return e;
         },
         {"          <spine>\n          </spine>\n"},
         {"      <video>\n        <track>\n        </track>\n      </video>\n"
          "      <audio>\n        <track>\n        </track>\n      </audio>\n",
          "      <name>#1 [92] Why clippers win</name>"},
         {"chapter-marker"},
         {"<file"}},
        {"OnlyTheFirstListedClipCarriesTheFile",
         [] {
             Episode e;
             // The segments are listed out of time order and stay that way in both documents. The
             // first listed clip, Cam 2, holds the full file element and names the first audio
             // clip.
             e.segments = {segment("Cam 2", "S1", 20.0, 30.0), segment("Cam 1", "S0", 0.0, 10.0)};
             return e;
         },
         {R"x(            <asset-clip name="Cam 2 (S1)" ref="r2" offset="600/30s" start="600/30s" duration="300/30s">)x"},
         {"          <clipitem id=\"clipitem-v-1\">\n            <name>Cam 2 (S1)</name>\n"
          "            <rate><timebase>30</timebase><ntsc>FALSE</ntsc></rate>\n"
          "            <start>600</start><end>900</end><in>600</in><out>900</out>\n"
          "            <file id=\"file-1\"><name>Ep148-4K-MultiCam.mp4</name>",
          "          <clipitem id=\"clipitem-v-2\">\n            <name>Cam 1 (S0)</name>\n"
          "            <rate><timebase>30</timebase><ntsc>FALSE</ntsc></rate>\n"
          "            <start>0</start><end>300</end><in>0</in><out>300</out>\n"
          "            <file id=\"file-1\"/>\n",
          "          <clipitem id=\"clipitem-a-1\">\n            <name>Cam 2 Audio</name>\n"}},
        {"NamesAreEscaped",
         [] {
             Episode e;
             // The expected output shows &, <, > and the double quote written as entities while
             // the apostrophe stays as it is.
             e.title = R"x(Tom & Jerry's "<Show>")x";
             // In the URL, spaces become %20 and the & becomes &amp;. XMEML's file name keeps the
             // spaces.
             e.source = "/Volumes/My Show/ep 1 & 'more'.mp4";
             e.segments = {segment("Cam <1>", "A&B", 0.0, 100.0)};
             e.hooks = {highlight(7, R"x(Q&A: "Best" <bits>)x", 1.0, 2.0, 90, "“It's > all” & more")};
             return e;
         },
         {R"x(<asset id="r2" name="Tom &amp; Jerry's &quot;&lt;Show&gt;&quot;" start="0s")x",
          R"x(      <media-rep kind="original-media" src="file:///Volumes/My%20Show/ep%201%20&amp;%20'more'.mp4"/>)x",
          R"x(      <project name="Tom &amp; Jerry's &quot;&lt;Show&gt;&quot; — Multi-Cam Switched">)x",
          R"x(<asset-clip name="Cam &lt;1&gt; (A&amp;B)" ref="r2")x",
          R"x(value="[90] Q&amp;A: &quot;Best&quot; &lt;bits&gt;"/>)x"},
         {R"x(    <name>Tom &amp; Jerry's &quot;&lt;Show&gt;&quot; — Orvane Multi-Cam</name>)x",
          R"x(<file id="file-1"><name>ep 1 &amp; 'more'.mp4</name><pathurl>file:///Volumes/My%20Show/ep%201%20&amp;%20'more'.mp4</pathurl>)x",
          "            <name>Cam &lt;1&gt; (A&amp;B)</name>",
          "            <name>Cam &lt;1&gt; Audio</name>",
          R"x(      <name>#7 [90] Q&amp;A: &quot;Best&quot; &lt;bits&gt;</name>)x",
          "      <comment>“It's &gt; all” &amp; more</comment>"}},
        {"ForbiddenCharactersAreDropped",
         [] {
             Episode e;
             e.title = "Ep\x01 48\x1B\xFF";
             e.source = "/Volumes/Studio/ep\x02\xC3.mp4";
             // The s suffix makes a std::string whose length includes the embedded NUL, which a
             // plain char pointer would cut off there. The expected lines show such characters
             // dropped from names, while the source URL keeps its bytes as percent escapes.
             e.segments = {segment("CAM\0 1 \xC2\xB7 Host"s, "SPK\x0B\xED\xA0\x80", 0.0, 100.0)};
             e.hooks = {highlight(1, "Bad\x07 title\xE2\x80", 1.0, 2.0, 90, "\x1F“ok”\xEF\xBF\xBF")};
             return e;
         },
         {R"x(<asset id="r2" name="Ep 48" start="0s")x",
          R"x(src="file:///Volumes/Studio/ep%02%C3.mp4"/>)x",
          R"x(<asset-clip name="CAM 1 · Host (SPK)" ref="r2")x",
          R"x(value="[90] Bad title"/>)x"},
         {"    <name>Ep 48 — Orvane Multi-Cam</name>",
          "<file id=\"file-1\"><name>ep.mp4</name><pathurl>file:///Volumes/Studio/ep%02%C3.mp4</pathurl>",
          "            <name>CAM 1 · Host Audio</name>",
          "      <name>#1 [90] Bad title</name>\n      <comment>“ok”</comment>"}},
    };
    return cases;
}

// googletest uses this to print a parameter in failure messages, printing the case name instead of
// the struct's bytes.
void PrintTo(const DocumentCase& c, std::ostream* out)
{
    *out << c.name;
}

class TimelineDocuments : public testing::TestWithParam<DocumentCase> {};

TEST_P(TimelineDocuments, HoldTheExpectedLines)
{
    const DocumentCase& c = GetParam();
    const Episode episode = c.make();
    const std::string fcpxml = documentOf(episode.fcpxml());
    const std::string xmeml = documentOf(episode.xmeml());
    for (const std::string& text : c.fcpxmlHas)
        EXPECT_NE(fcpxml.find(text), std::string::npos) << "FCPXML lacks:\n" << text << "\n" << fcpxml;
    for (const std::string& text : c.xmemlHas)
        EXPECT_NE(xmeml.find(text), std::string::npos) << "XMEML lacks:\n" << text << "\n" << xmeml;
    for (const std::string& text : c.fcpxmlLacks)
        EXPECT_EQ(fcpxml.find(text), std::string::npos) << "FCPXML holds " << text;
    for (const std::string& text : c.xmemlLacks)
        EXPECT_EQ(xmeml.find(text), std::string::npos) << "XMEML holds " << text;
}

// The generator names each instance after its case, so case names must stay unique and made only
// of letters, digits and underscores, as googletest requires of test names.
INSTANTIATE_TEST_SUITE_P(TimelineWriters, TimelineDocuments, testing::ValuesIn(documentCases()),
                         [](const testing::TestParamInfo<DocumentCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(TimelineWriters, EveryDocumentParsesAndFcpxmlMatchesItsDtd)
{
    ORVANE_NEEDS_COMMANDS("xmllint");
    const fs::path dtd = fcpxmlDtd();
    if (!fs::exists(dtd)) ORVANE_SKIP_OUTSIDE_CI("FCPXML 1.11 DTD not found at " << dtd);

    // Runs the default and sample episodes plus every DocumentCase, so a case added to the table
    // is also parsed and validated here.
    std::vector<std::pair<std::string, Episode>> episodes{{"one segment", Episode{}},
                                                          {"sample", sampleEpisode()}};
    for (const DocumentCase& c : documentCases()) episodes.emplace_back(c.name, c.make());
    for (const auto& [name, episode] : episodes) {
        SCOPED_TRACE(name);
        // An empty complaint means xmllint accepted the document. FCPXML is checked against the
        // DTD, whose path is wrapped in single quotes within the option string.
        EXPECT_EQ(xmllintComplaint(documentOf(episode.fcpxml()), "--dtdvalid '" + dtd.string() + "'"),
                  "");
        // XMEML is given no extra options, so it is only parsed, not checked against a DTD.
        EXPECT_EQ(xmllintComplaint(documentOf(episode.xmeml()), ""), "");
    }
}

// A tightened timeline keeps 0-4 s, 6-12 s and 15-20 s of two 10 s segments: each kept piece of a
// segment is its own clip, back to back; the markers move with the cut, one that started in a
// removed stretch to where the next piece begins; both documents stay valid.
TEST(TimelineWriters, TightenedTimelinesPlayOnlyTheKeptPiecesInOrder)
{
    Episode episode;
    episode.durationSeconds = 20.0;
    episode.segments = {segment("Cam 1", "SPEAKER_00", 0.0, 10.0), segment("Cam 2", "SPEAKER_01", 10.0, 20.0)};
    episode.hooks = {highlight(1, "Inside", 7.0, 9.0, 90, "a"), highlight(2, "Removed start", 5.0, 6.5, 80, "b"),
                     highlight(3, "Late", 16.0, 18.0, 70, "c")};
    // 4 + 6 + 5 s kept make 15 s, or 450 frames. Cam 1 splits at the 4 to 6 s gap into source
    // frames 0–120 and 180–300, placed at 0 and 120. Cam 2 splits at the 12 to 15 s gap into
    // 300–360 and 450–600, placed at 240 and 300. The asset stays 600 frames.
    episode.options.keptPieces = {{0.0, 4.0}, {6.0, 12.0}, {15.0, 20.0}};
    const std::string fcpxml = documentOf(episode.fcpxml());
    const std::string xmeml = documentOf(episode.xmeml());
    // FCPXML chapter markers are written in source time inside each clip. Inside at 7 s is 210,
    // Removed start at 5 s lies in the cut gap and moves to 6 s = 180, and Late at 16 s is 480.
    // They appear in hook order, not time order.
    for (const char* text : {
             "<sequence format=\"r1\" duration=\"450/30s\"",
             "<asset-clip name=\"Cam 1 (SPEAKER_00)\" ref=\"r2\" offset=\"0/30s\" start=\"0/30s\" duration=\"120/30s\">\n"
             "            </asset-clip>\n"
             "            <asset-clip name=\"Cam 1 (SPEAKER_00)\" ref=\"r2\" offset=\"120/30s\" start=\"180/30s\" duration=\"120/30s\">\n"
             "              <chapter-marker start=\"210/30s\" duration=\"1/30s\" value=\"[90] Inside\"/>\n"
             "              <chapter-marker start=\"180/30s\" duration=\"1/30s\" value=\"[80] Removed start\"/>\n"
             "            </asset-clip>\n"
             "            <asset-clip name=\"Cam 2 (SPEAKER_01)\" ref=\"r2\" offset=\"240/30s\" start=\"300/30s\" duration=\"60/30s\">\n"
             "            </asset-clip>\n"
             "            <asset-clip name=\"Cam 2 (SPEAKER_01)\" ref=\"r2\" offset=\"300/30s\" start=\"450/30s\" duration=\"150/30s\">\n"
             "              <chapter-marker start=\"480/30s\" duration=\"1/30s\" value=\"[70] Late\"/>\n"
             "            </asset-clip>\n",
             "duration=\"600/30s\" hasVideo=\"1\""}) {
        EXPECT_NE(fcpxml.find(text), std::string::npos) << "FCPXML lacks:\n" << text << "\n" << fcpxml;
    }
    // XMEML markers use timeline frames. Inside, source 210 to 270, becomes 120 + 30 = 150 to 210.
    // Removed start, moved to 180 with its 6.5 s end at 195, becomes 120 to 135. Late, source 480
    // to 540, becomes 330 to 390.
    for (const char* text : {"<duration>450</duration>", "<start>0</start><end>120</end><in>0</in><out>120</out>",
                             "<start>120</start><end>240</end><in>180</in><out>300</out>",
                             "<start>240</start><end>300</end><in>300</in><out>360</out>",
                             "<start>300</start><end>450</end><in>450</in><out>600</out>",
                             "<in>150</in><out>210</out>", "<in>120</in><out>135</out>", "<in>330</in><out>390</out>",
                             "<duration>600</duration>"}) {
        EXPECT_NE(xmeml.find(text), std::string::npos) << "XMEML lacks:\n" << text << "\n" << xmeml;
    }
    // Validation comes last, after every content expectation above has been recorded.
    ORVANE_NEEDS_COMMANDS("xmllint");
    const fs::path dtd = fcpxmlDtd();
    if (!fs::exists(dtd)) ORVANE_SKIP_OUTSIDE_CI("FCPXML 1.11 DTD not found at " << dtd);
    EXPECT_EQ(xmllintComplaint(fcpxml, "--dtdvalid '" + dtd.string() + "'"), "");
    EXPECT_EQ(xmllintComplaint(xmeml, ""), "");
}

TEST(TimelineRate, SourceRatesNearNtscCountAtTheExactRateOthersRoundToWholeFrames)
{
    // 23.976, 23.98, 24000/1001, 29.97 and 59.94 map to the NTSC rate with the rounded timebase.
    // 29.9 and 47.952 do not and just round, as does 12.5, which goes up to 13. Zero stays 0 here;
    // the writers then treat that as 1 fps.
    const std::pair<double, TimelineRate> cases[] = {
        {23.976, {24, true}}, {23.98, {24, true}}, {24000.0 / 1001.0, {24, true}},
        {29.97, {30, true}},  {59.94, {60, true}}, {24.0, {24, false}},
        {25.0, {25, false}},  {30.0, {30, false}}, {29.9, {30, false}},
        {12.5, {13, false}},  {0.0, {0, false}},   {47.952, {48, false}},
    };
    for (const auto& [fps, rate] : cases) {
        SCOPED_TRACE(fps);
        EXPECT_EQ(timelineRateForFps(fps), rate);
    }
}

TEST(TimelineWriters, RefuseTimesThatAreNotFiniteOrDoNotFit)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<void(Episode&)> spoil;
        std::string message;
        // The highlight end is written only by XMEML, so a bad end alone leaves FCPXML able to
        // write its document.
        bool fcpxmlRefuses = true;
    };
    const Case cases[] = {
        {"NaN duration", [](Episode& e) { e.durationSeconds = kNaN; },
         "Cannot write the timeline: the episode duration is not a finite number (nan)."},
        {"huge duration", [](Episode& e) { e.durationSeconds = 1e300; },
         "Cannot write the timeline: the episode duration (1e+300 s) is too large to count in "
         "frames at 30 fps."},
        {"fps too large for the duration",
         [](Episode& e) { e.fps = std::numeric_limits<std::int64_t>::max(); },
         "Cannot write the timeline: the episode duration (100.0 s) is too large to count in "
         "frames at 9223372036854775807 fps."},
        {"infinite segment start",
         [](Episode& e) { e.segments.push_back(segment("Cam 2", "SPEAKER_01", kInf, 5.0)); },
         "Cannot write the timeline: segment 2 (Cam 2, SPEAKER_01) start is not a finite number "
         "(inf)."},
        {"segment end out of range",
         [](Episode& e) { e.segments.push_back(segment("Cam 2", "SPEAKER_01", 1.0, -4e17)); },
         "Cannot write the timeline: segment 2 (Cam 2, SPEAKER_01) end (-4e+17 s) is too large to "
         "count in frames at 30 fps."},
        {"NaN highlight start",
         [](Episode& e) { e.hooks.push_back(highlight(2, "Lost", kNaN, 3.0, 90)); },
         "Cannot write the timeline: highlight #2 (Lost) start is not a finite number (nan)."},
        {"infinite highlight end, which only XMEML writes",
         [](Episode& e) { e.hooks.push_back(highlight(3, "Open", 1.0, -kInf, 90)); },
         "Cannot write the timeline: highlight #3 (Open) end is not a finite number (-inf).",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Episode episode;
        c.spoil(episode);
        const auto xmeml = episode.xmeml();
        // An ASSERT inside the loop ends the whole test, so the cases after one whose XMEML is
        // written do not run.
        ASSERT_FALSE(xmeml.ok());
        EXPECT_EQ(xmeml.error().domain, "Timeline");
        EXPECT_EQ(xmeml.error().message, c.message);
        const auto fcpxml = episode.fcpxml();
        EXPECT_EQ(!fcpxml.ok(), c.fcpxmlRefuses);
        if (!fcpxml.ok()) {
            // When both writers refuse, they must give identical errors, domain and message alike.
            EXPECT_EQ(fcpxml.error(), xmeml.error());
        }
    }
}

} // namespace
} // namespace orvane
