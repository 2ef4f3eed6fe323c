// Timelines of an episode recorded as several files: every cut taken from its camera's file at that
// file's own time, every sound file under the cuts, read back by an XML reader of its own and
// checked against the files' clocks.
#include "EpisodeCameras.h"
#include "FcpxmlWriter.h"
#include "FileUrl.h"
#include "XmemlWriter.h"
#include "XmlLint.h"

#include "ScratchFolder.h"
#include "ShellCommand.h"
#include "SkipOutsideCi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testsupport::commandOutput;
using testsupport::quoted;

// Timeline frames at 30 fps and file frames at 25 fps are each rounded by up to half a frame.
constexpr double kTolerance = 0.5 / 30.0 + 0.5 / 25.0 + 1e-6;

// A file of the episode with what the timelines need beyond its clock: its picture's size and rate.
struct RecordedFile {
    EpisodeSource source;
    std::int64_t width = 0;
    std::int64_t height = 0;
    TimelineRate rate;
};

// A half-hour episode: the wide camera (the episode's clock), a close-up at 25 fps started 2.37 s
// late and running 150 ppm slow, a microphone started 1.12 s early, a close-up at 29.97 fps that
// stops after twenty minutes and a second microphone that covers ten minutes in the middle. The
// drifts move the late cuts by a quarter of a second, far more than rounding does.
struct SeveralFiles {
    double durationSeconds = 1800.0;
    std::vector<RecordedFile> files{
        {{"/media/ep/wide.mp4", SourceKind::camera, {0.0, 0.0}, 1.0, 1800.0}, 1920, 1080, 30},
        {{"/media/ep/close a.mov", SourceKind::camera, {2.37, 150.0}, 0.9, 1790.0}, 1280, 720, 25},
        {{"/media/ep/mic-a.wav", SourceKind::sound, {-1.12, 80.0}, 0.9, 1900.0}, 0, 0, 30},
        {{"/media/ep/close-b.mp4", SourceKind::camera, {-1.12, -120.0}, 0.9, 1200.0}, 3840, 2160, {30, true}},
        {{"/media/ep/mic-b.wav", SourceKind::sound, {312.5, -60.0}, 0.9, 600.0}, 0, 0, 30},
    };
    std::vector<ViralHookClip> hooks{{1, "Late drift", 1600.2, 1620.0, 90, "a", "", 4, {}},
                                     {2, "Close B", 450.5, 470.0, 80, "b", "", 4, {}}};

    std::vector<EpisodeSource> sources() const
    {
        std::vector<EpisodeSource> all;
        for (const RecordedFile& file : files) all.push_back(file.source);
        return all;
    }

    // Speaker A on camera 2, speaker B on camera 3, nobody's turn on the wide camera; the
    // stretches before camera 2 starts and after camera 3 stops go to the wide camera.
    std::vector<CameraSwitchSegment> segments() const
    {
        return coverStoppedCameras({{"SPEAKER_00", 2, "CAM 2 · Speaker A", 0.0, 300.0, 300.0, ""},
                                    {"SPEAKER_01", 3, "CAM 3 · Speaker B", 300.0, 700.0, 400.0, ""},
                                    {"SILENCE", 1, "CAM 1 · Wide", 700.0, 1000.0, 300.0, ""},
                                    {"SPEAKER_01", 3, "CAM 3 · Speaker B", 1000.0, 1500.0, 500.0, ""},
                                    {"SPEAKER_00", 2, "CAM 2 · Speaker A", 1500.0, 1800.0, 300.0, ""}},
                                   sources());
    }

    TimelineOptions options() const
    {
        TimelineOptions options;
        for (const RecordedFile& file : files) {
            const TimelineFile placed{file.source.path, file.source.clock, file.source.durationSeconds,
                                      file.width, file.height, file.rate};
            (file.source.kind == SourceKind::camera ? options.cameraFiles : options.soundFiles).push_back(placed);
        }
        return options;
    }
};

struct Documents {
    Result<std::string> fcpxml;
    Result<std::string> xmeml;
};

Documents documentsOf(const SeveralFiles& episode, const std::vector<CameraSwitchSegment>& segments,
                      const TimelineOptions& options)
{
    return {buildFCPXML("Ep 9", "/media/ep/wide.mp4", episode.durationSeconds, 1920, 1080, 30, segments,
                        episode.hooks, options),
            buildPremiereXMEML("Ep 9", "/media/ep/wide.mp4", episode.durationSeconds, 30, segments, episode.hooks,
                               options)};
}

std::string textOf(const Result<std::string>& document)
{
    EXPECT_TRUE(document.ok()) << (document.ok() ? "" : document.error().message);
    return document.ok() ? document.value() : "";
}

// What the independent reader found in a document.
struct ReadClip {
    std::string track;
    std::string url;
    double start = 0.0;
    double end = 0.0;
    double sourceStart = 0.0;
    double sourceEnd = 0.0;
};
struct ReadTimeline {
    std::vector<ReadClip> clips;
    std::vector<double> markers;
    std::vector<std::string> errors;

    std::vector<ReadClip> on(const std::string& track) const
    {
        std::vector<ReadClip> found;
        std::copy_if(clips.begin(), clips.end(), std::back_inserter(found),
                     [&](const ReadClip& clip) { return clip.track == track; });
        return found;
    }
};

ReadTimeline readBack(const std::string& format, const std::string& document)
{
    const fs::path file = testsupport::scratchFolder("episode-files") / ("timeline." + format);
    std::ofstream(file, std::ios::binary) << document;
    const fs::path reader = fs::path(ORVANE_SOURCE_DIR) / "tests/interchange/timeline_clips.py";
    std::istringstream lines(commandOutput("python3 " + quoted(reader.string()) + " " + format + " " +
                                           quoted(file.string()) + " 2>&1"));
    ReadTimeline read;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
        if (fields.size() == 7 && fields[0] == "clip") {
            read.clips.push_back({fields[1], fields[2], std::stod(fields[3]), std::stod(fields[4]),
                                  std::stod(fields[5]), std::stod(fields[6])});
        } else if (fields.size() == 2 && fields[0] == "marker") {
            read.markers.push_back(std::stod(fields[1]));
        } else {
            read.errors.push_back(line);
        }
    }
    return read;
}

// Where the timeline's seconds come from in the episode: the kept pieces played one after another.
struct KeptEpisode {
    std::vector<SourceRange> pieces;

    double length() const
    {
        double total = 0.0;
        for (const SourceRange& piece : pieces) total += piece.end - piece.start;
        return total;
    }
    // The episode time at `seconds` of the timeline.
    double episodeTime(double seconds) const
    {
        double before = 0.0;
        for (const SourceRange& piece : pieces) {
            const double length = piece.end - piece.start;
            if (seconds < before + length) return piece.start + seconds - before;
            before += length;
        }
        return pieces.back().end;
    }
    double timelineTime(double episodeSeconds) const
    {
        double before = 0.0;
        for (const SourceRange& piece : pieces) {
            if (episodeSeconds < piece.end) return before + std::max(episodeSeconds - piece.start, 0.0);
            before += piece.end - piece.start;
        }
        return before;
    }
    // How much of the timeline shows episode time between `from` and `to`.
    double shown(double from, double to) const
    {
        double total = 0.0;
        for (const SourceRange& piece : pieces) total += std::max(std::min(to, piece.end) - std::max(from, piece.start), 0.0);
        return total;
    }
};

// The pictures: back to back over the whole timeline, each from the file of the camera whose
// segment is playing, starting at that file's own time.
void expectCameraCuts(const std::vector<ReadClip>& cuts, const SeveralFiles& episode,
                      const std::vector<CameraSwitchSegment>& segments, const KeptEpisode& kept)
{
    ASSERT_FALSE(cuts.empty());
    const std::vector<EpisodeSource> sources = episode.sources();
    double reached = 0.0;
    for (const ReadClip& cut : cuts) {
        SCOPED_TRACE(cut.url + " at " + std::to_string(cut.start));
        EXPECT_NEAR(cut.start, reached, 1e-6);
        reached = cut.end;
        const double middle = kept.episodeTime((cut.start + cut.end) / 2.0);
        const auto segment = std::find_if(segments.begin(), segments.end(), [&](const CameraSwitchSegment& s) {
            return s.start <= middle && middle < s.end;
        });
        ASSERT_NE(segment, segments.end());
        const EpisodeSource* file = cameraFile(sources, segment->camera);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(cut.url, fileUrlText(file->path));
        EXPECT_NEAR(cut.sourceStart, file->clock.fileTime(kept.episodeTime(cut.start)), kTolerance);
        // Played at its own speed: a drifting file is put right at each cut, not stretched.
        EXPECT_NEAR(cut.sourceEnd - cut.sourceStart, cut.end - cut.start, kTolerance);
    }
    EXPECT_NEAR(reached, kept.length(), kTolerance);
}

// Each sound file on its own track: only its own file, starting at its own time, over exactly the
// part of the timeline it covers.
void expectSoundFile(const std::vector<ReadClip>& clips, const EpisodeSource& sound, const KeptEpisode& kept)
{
    SCOPED_TRACE(sound.path);
    double covered = 0.0;
    for (const ReadClip& clip : clips) {
        EXPECT_EQ(clip.url, fileUrlText(sound.path));
        EXPECT_NEAR(clip.sourceStart, sound.clock.fileTime(kept.episodeTime(clip.start)), kTolerance);
        EXPECT_NEAR(clip.sourceEnd - clip.sourceStart, clip.end - clip.start, kTolerance);
        // Put right at every cut: within the longest cut (500 s at 80 ppm) the drift adds 40 ms,
        // over the whole episode it would add 144 ms.
        // (The episode time just inside the clip's end: at the end itself a tightened timeline
        // already shows the next piece.)
        EXPECT_NEAR(clip.sourceEnd, sound.clock.fileTime(kept.episodeTime(clip.end - 0.001) + 0.001), 0.05);
        covered += clip.end - clip.start;
    }
    const double expected = kept.shown(sound.clock.offsetSeconds, sound.clock.episodeTime(sound.durationSeconds));
    EXPECT_GT(expected, 0.0);
    EXPECT_NEAR(covered, expected, kTolerance * static_cast<double>(clips.size() + 1));
}

struct KeptCase {
    const char* name;
    std::vector<SourceRange> keptPieces;
};

class EpisodeFilesTimelines : public testing::TestWithParam<KeptCase> {};

TEST_P(EpisodeFilesTimelines, EveryClipReadsBackAsItsFileAtItsOwnTime)
{
    ORVANE_NEEDS_COMMANDS("python3", "xmllint");
    const SeveralFiles episode;
    const std::vector<CameraSwitchSegment> segments = episode.segments();
    TimelineOptions options = episode.options();
    options.keptPieces = GetParam().keptPieces;
    const KeptEpisode kept{options.keptPieces.empty() ? std::vector<SourceRange>{{0.0, episode.durationSeconds}}
                                                      : options.keptPieces};
    const Documents documents = documentsOf(episode, segments, options);
    const std::string fcpxml = textOf(documents.fcpxml);
    const std::string xmeml = textOf(documents.xmeml);
    const std::vector<EpisodeSource> sources = episode.sources();
    const EpisodeSource& micA = sources[2];
    const EpisodeSource& micB = sources[4];

    {
        SCOPED_TRACE("FCPXML");
        const ReadTimeline read = readBack("fcpxml", fcpxml);
        EXPECT_EQ(read.errors, std::vector<std::string>{});
        expectCameraCuts(read.on("video"), episode, segments, kept);
        expectSoundFile(read.on("lane-1"), micA, kept);
        expectSoundFile(read.on("lane-2"), micB, kept);
        // Each highlight's marker, placed in its clip's own time, lands where the highlight plays.
        ASSERT_EQ(read.markers.size(), 2u);
        EXPECT_NEAR(read.markers[0], kept.timelineTime(450.5), kTolerance);
        EXPECT_NEAR(read.markers[1], kept.timelineTime(1600.2), kTolerance);
        if (!fs::exists(fcpxmlDtd())) ORVANE_SKIP_OUTSIDE_CI("FCPXML 1.11 DTD not found at " << fcpxmlDtd());
        EXPECT_EQ(xmllintComplaint(fcpxml, "--dtdvalid " + quoted(fcpxmlDtd().string())), "");
    }
    {
        SCOPED_TRACE("XMEML");
        const ReadTimeline read = readBack("xmeml", xmeml);
        EXPECT_EQ(read.errors, std::vector<std::string>{});
        const std::vector<ReadClip> pictures = read.on("video");
        expectCameraCuts(pictures, episode, segments, kept);
        // The first sound track keeps each cut's own file with its picture.
        const std::vector<ReadClip> cutSound = read.on("audio1");
        ASSERT_EQ(cutSound.size(), pictures.size());
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            EXPECT_EQ(cutSound[i].url, pictures[i].url);
            EXPECT_EQ(cutSound[i].sourceStart, pictures[i].sourceStart);
            EXPECT_EQ(cutSound[i].end, pictures[i].end);
        }
        expectSoundFile(read.on("audio2"), micA, kept);
        expectSoundFile(read.on("audio3"), micB, kept);
        EXPECT_EQ(xmllintComplaint(xmeml, ""), "");
    }
}

INSTANTIATE_TEST_SUITE_P(TimelineWriters, EpisodeFilesTimelines,
                         testing::Values(KeptCase{"WholeEpisode", {}},
                                         KeptCase{"Tightened", {{0.0, 100.0}, {250.5, 1300.0}, {1400.0, 1800.0}}}),
                         [](const testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

// One camera with sound files (or one file) is no several-camera episode: the documents are the
// one source's, byte for byte.
TEST(EpisodeFilesTimelines, OneCameraWithSoundFilesWritesTheOneSourceDocuments)
{
    const SeveralFiles episode;
    const std::vector<CameraSwitchSegment> segments{{"SPEAKER_00", 1, "CAM 1", 0.0, 1800.0, 1800.0, ""}};
    const TimelineOptions all = episode.options();
    TimelineOptions oneCamera;
    oneCamera.cameraFiles = {all.cameraFiles.front()};
    oneCamera.soundFiles = all.soundFiles;
    const Documents plain = documentsOf(episode, segments, {});
    const Documents withSounds = documentsOf(episode, segments, oneCamera);
    EXPECT_EQ(textOf(withSounds.fcpxml), textOf(plain.fcpxml));
    EXPECT_EQ(textOf(withSounds.xmeml), textOf(plain.xmeml));
}

// A cut on a camera the episode has no file for would point an editor at the wrong picture.
TEST(EpisodeFilesTimelines, RefuseACutOnACameraWithoutAFile)
{
    const SeveralFiles episode;
    const std::vector<CameraSwitchSegment> segments{{"SPEAKER_00", 1, "CAM 1", 0.0, 900.0, 900.0, ""},
                                                    {"SPEAKER_01", 4, "CAM 4", 900.0, 1800.0, 900.0, ""}};
    const Documents documents = documentsOf(episode, segments, episode.options());
    for (const Result<std::string>* document : {&documents.fcpxml, &documents.xmeml}) {
        ASSERT_FALSE(document->ok());
        EXPECT_EQ(document->error().domain, "Timeline");
        EXPECT_EQ(document->error().message,
                  "Cannot write the timeline: segment 2 (CAM 4, SPEAKER_01) shows camera 4, but the episode has "
                  "3 camera files.");
    }
}

} // namespace
} // namespace orvane
