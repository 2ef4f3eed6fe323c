// A clip of an episode recorded as several camera files: each turn's picture from its own camera's
// file, read at that file's own time, and the picture in step with the episode's sound at every cut.
#include "EpisodeCameras.h"
#include "ExportTestMedia.h"
#include "FixtureSet.h"
#include "VideoToolboxExporter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

namespace orvane {
namespace {

using namespace testmedia;

const Rgb kBlue{0, 0, 255};
const Rgb kRed{255, 0, 0};
// Dark enough that only a flash reads as bright.
const Rgb kGreen{0, 128, 0};
const Rgb kBackground{10, 11, 14};

// Episode seconds of each flash in the pictures and each click in the sound.
constexpr double kFlashes[] = {1.5, 3.3, 4.6, 6.6, 8.0};

struct CameraRecipe {
    const char* name;
    const char* colour;
    const char* size;
    int framesPerSecond;
    double seconds;
    SourceClock clock;
};

// The wide camera is the episode's clock; the first close-up starts 2.37 s late at 50 fps, the
// second 1.12 s early with a clock 100 ppm fast, and stops after 7 s of its own (5.88 s of the episode).
const CameraRecipe kCameras[] = {
    {"wide.mp4", "blue", "320x180", 30, 10.0, {0.0, 0.0}},
    {"close1.mp4", "red", "256x144", 50, 10.0, {2.37, 0.0}},
    {"close2.mp4", "green", "384x216", 30, 7.0, {-1.12, 100.0}},
};

std::string number(double value)
{
    char text[32] = {};
    std::snprintf(text, sizeof text, "%.5f", value);
    return text;
}

// The flash on the frame that is on screen at each flash's moment of the file's own time, and the
// two after it.
std::string flashFilter(const CameraRecipe& camera)
{
    std::string spans;
    for (const double episodeSeconds : kFlashes) {
        const double fileSeconds = camera.clock.fileTime(episodeSeconds);
        if (fileSeconds < 0.0 || fileSeconds > camera.seconds) continue;
        spans += (spans.empty() ? "" : "+") + std::string("between(t,") +
                 number(fileSeconds - 1.0 / camera.framesPerSecond + 1e-4) + "," + number(fileSeconds + 0.1) + ")";
    }
    return "drawbox=c=white:t=fill:enable='" + spans + "'";
}

// A quiet hum with a sharp click at each flash, on the episode's clock.
std::string episodeSound()
{
    std::string clicks;
    for (const double seconds : kFlashes) {
        clicks += (clicks.empty() ? "" : "+") + std::string("between(t,") + number(seconds) + "," +
                  number(seconds + 0.02) + ")";
    }
    return "aevalsrc='0.05*sin(2*PI*300*t)+0.8*(" + clicks + ")*sin(2*PI*1000*t)':s=48000:d=10";
}

CameraSwitchSegment turn(const std::string& speaker, std::int64_t camera, const std::string& label, double start,
                         double end)
{
    return CameraSwitchSegment{speaker, camera, label, start, end, end - start, ""};
}

// Three camera files of distinct colours and sizes, each with the flashes at its own times; only the
// first carries the episode's sound with its clicks, the others a scratch tone.
class CameraFilesExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        av_log_set_level(AV_LOG_ERROR);
        folder_ = scratchFolder("camera-files-export");
        sources_.need({"ffprobe"});
        for (const CameraRecipe& camera : kCameras) {
            const std::string sound = camera.clock == SourceClock{} ? episodeSound()
                                                                      : "sine=frequency=440:sample_rate=48000";
            sources_.ffmpeg(camera.name, "-f lavfi -i \"color=c=" + std::string(camera.colour) + ":s=" + camera.size +
                                             ":r=" + std::to_string(camera.framesPerSecond) + ":d=" +
                                             number(camera.seconds) + "," + flashFilter(camera) + "\" -f lavfi -i \"" +
                                             sound + "\" -t " + number(camera.seconds) +
                                             " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac");
        }
    }

    void SetUp() override { ORVANE_ASSERT_READY(sources_.readiness()); }

    static std::vector<EpisodeSource> episodeSources()
    {
        std::vector<EpisodeSource> sources;
        for (const CameraRecipe& camera : kCameras) {
            sources.push_back({sources_.path(camera.name).string(), SourceKind::camera, camera.clock, 1.0,
                               camera.seconds});
        }
        return sources;
    }

    // Speaker A on the first close-up, B on the second, then crosstalk on the wide camera; the
    // stretches the close-ups cannot show (before the first starts, after the second stops) go to
    // the wide camera, as when a plan is loaded.
    static ClipFinishing followingTurns(const std::vector<EpisodeSource>& sources)
    {
        const std::vector<CameraSwitchSegment> segments = coverStoppedCameras(
            {turn("SPEAKER_00", 2, "CAM 2 \u00B7 Speaker A", 0.0, 4.0),
             turn("SPEAKER_01", 3, "CAM 3 \u00B7 Speaker B", 4.0, 7.0),
             turn(kCrosstalkSpeaker, 1, "CAM 1 \u00B7 Wide", 7.0, 10.0)},
            sources);
        ClipFinishing finishing;
        finishing.sources = sources;
        finishing.followSegments = segments;
        finishing.faces = SpeakerFaces(std::nullopt, segments, true);
        return finishing;
    }

    static Result<ExportReceipt> exportClip(double start, double end, CropFramingMode mode,
                                            const std::filesystem::path& destination, const ClipFinishing& finishing)
    {
        HevcEncoderSettings fastest;
        fastest.preset = "ultrafast";
        return VideoToolboxExporter::exportVerticalHEVC(sources_.path("wide.mp4"), std::nullopt, start, end, 0.5, mode,
                                                        destination, {}, fastest, finishing);
    }

    // The flashes of the episode within [start, end), in seconds from `start`.
    static std::vector<double> flashesWithin(double start, double end)
    {
        std::vector<double> within;
        for (const double seconds : kFlashes) {
            if (seconds >= start && seconds < end) within.push_back(seconds - start);
        }
        return within;
    }

    // Every flash of the clip where `expected` puts it and on its click, within a frame.
    static void expectFlashesOnClicks(const std::filesystem::path& clip, const std::vector<double>& expected)
    {
        const std::vector<double> flashes = flashTimes(clip);
        const std::vector<double> clicks = beepTimes(clip);
        ASSERT_EQ(flashes.size(), expected.size());
        ASSERT_EQ(clicks.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(flashes[i], expected[i], 0.04) << "flash " << i;
            EXPECT_NEAR(flashes[i] - clicks[i], 0.0, 0.04)
                << "flash at " << flashes[i] << " s, click at " << clicks[i] << " s";
        }
    }

    static inline testsupport::FixtureSet sources_;
    static inline std::filesystem::path folder_;
};

TEST_F(CameraFilesExportTest, EachTurnShowsItsOwnCameraFileInStepWithTheSound)
{
    const auto clip = folder_ / "turns.mp4";
    const auto receipt =
        exportClip(1.0, 9.0, CropFramingMode::single916, clip, followingTurns(episodeSources()));
    ASSERT_TRUE(receipt.ok()) << receipt.error().message;
    expectVerticalHevc(probe(clip), "240", 30.0, 8.0);

    struct Shown {
        const char* what;
        double episodeSeconds;
        Rgb middle;
        Rgb top;
    };
    const Shown shown[] = {
        {"A before the first close-up starts: the wide camera's cut", 2.0, kBlue, kBlue},
        {"A on the first close-up", 3.0, kRed, kRed},
        {"B on the second close-up", 5.0, kGreen, kGreen},
        {"B after the second close-up stopped: the wide camera's cut", 6.2, kBlue, kBlue},
        {"crosstalk: the wide camera's whole picture", 8.5, kBlue, kBackground},
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.what);
        const DecodedFrame frame(clip, s.episodeSeconds - 1.0);
        ASSERT_TRUE(frame.valid());
        EXPECT_TRUE(near(frame.at(540, 960), s.middle)) << text(frame.at(540, 960));
        EXPECT_TRUE(near(frame.at(540, 200), s.top, 30)) << text(frame.at(540, 200));
    }
    expectFlashesOnClicks(clip, flashesWithin(1.0, 9.0));
}

TEST_F(CameraFilesExportTest, WithoutFollowingTheClipShowsTheChosenCameraFile)
{
    ClipFinishing finishing;
    finishing.sources = episodeSources();
    finishing.camera = 3;
    const auto clip = folder_ / "fixed.mp4";
    const auto receipt = exportClip(3.0, 5.0, CropFramingMode::single916, clip, finishing);
    ASSERT_TRUE(receipt.ok()) << receipt.error().message;
    const DecodedFrame frame(clip, 1.0);
    ASSERT_TRUE(frame.valid());
    EXPECT_TRUE(near(frame.at(540, 960), kGreen)) << text(frame.at(540, 960));
    expectFlashesOnClicks(clip, flashesWithin(3.0, 5.0));
}

// A tightened clip keeps, in each piece, the picture of the camera shown then in step with its sound:
// the wide camera's flash in the first piece, each close-up's in the second.
TEST_F(CameraFilesExportTest, ATightenedClipKeepsEachPieceOnItsCameraAndSound)
{
    ClipFinishing finishing = followingTurns(episodeSources());
    finishing.pieces = {{1.0, 2.0}, {3.0, 5.0}};
    const auto clip = folder_ / "tightened.mp4";
    const auto receipt = exportClip(1.0, 5.0, CropFramingMode::single916, clip, finishing);
    ASSERT_TRUE(receipt.ok()) << receipt.error().message;
    expectVerticalHevc(probe(clip), "90", 30.0, 3.0);
    EXPECT_TRUE(near(DecodedFrame(clip, 1.5).at(540, 960), kRed));
    EXPECT_TRUE(near(DecodedFrame(clip, 2.8).at(540, 960), kGreen));
    expectFlashesOnClicks(clip, {0.5, 1.0 + 0.3, 1.0 + 1.6});
}

// A camera file that cannot be read, or whose picture ends long before the turns given to it, fails
// the export with its name; the earlier file at the destination stays and nothing else is left.
TEST_F(CameraFilesExportTest, AnUnreadableCameraFileFailsTheExportNamingIt)
{
    struct Case {
        const char* name;
        std::size_t file;
        std::string path;
        double seconds;
        const char* says;
    };
    const Case cases[] = {
        {"missing", 1, (folder_ / "close1-gone.mp4").string(), 10.0,
         "The camera file close1-gone.mp4 cannot be read (Opening "},
        {"not a video", 1, (folder_ / "notes.txt").string(), 10.0, "The camera file notes.txt cannot be read"},
        // Said to last 10 s, so B keeps the second close-up to 7 s, though its picture stops at 5.88 s.
        {"cut short", 2, sources_.path("close2.mp4").string(), 10.0,
         "The camera file close2.mp4 has no picture after 5.9 s of the episode"},
    };
    std::ofstream(folder_ / "notes.txt") << "not a recording";
    const std::filesystem::path keptFolder = scratchFolder("camera-files-kept");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EpisodeSource> sources = episodeSources();
        sources[c.file].path = c.path;
        sources[c.file].durationSeconds = c.seconds;
        const auto destination = keptFolder / "earlier.mp4";
        std::ofstream(destination) << "an earlier export";
        const auto failed = exportClip(1.0, 9.0, CropFramingMode::single916, destination, followingTurns(sources));
        ASSERT_FALSE(failed.ok());
        EXPECT_NE(failed.error().message.find(c.says), std::string::npos) << failed.error().message;
        std::ifstream kept(destination);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "an earlier export");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(keptFolder), std::filesystem::directory_iterator()), 1);
    }
}

} // namespace
} // namespace orvane
