#include "ExportLayerPlan.h"
#include "ExportTestMedia.h"
#include "FixtureSet.h"
#include "VideoToolboxExporter.h"

#include <gtest/gtest.h>

#include <cmath>

#include <fstream>
#include <iterator>

extern "C" {
#include <libavutil/log.h>
}

namespace orvane {
namespace {

using namespace testmedia;

const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kYellow{255, 255, 0};
const Rgb kBackground{10, 11, 14};

// The fastest x265 preset keeps the suite quick; the pictures and timing do not depend on it.
HevcEncoderSettings testSettings()
{
    HevcEncoderSettings settings;
    settings.preset = "ultrafast";
    settings.crf = 28;
    return settings;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sources, made once per build tree: a 1920 x 1080 clip with four coloured stripes (red, green, blue,
// yellow from the left) and a 440 Hz tone; a picture in four coloured quarters, copies of it marked to
// be turned and a phone clip to be turned upright; a variable-frame-rate clip that turns from red to
// blue at exactly 1 s; a 1000 Hz voice track; a file with sound only; files for sound sync, surround
// sound and a cut-off recording (see below). The exports go to a folder of the test process.
class VerticalExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        av_log_set_level(AV_LOG_ERROR);
        folder_ = scratchFolder("vertical-export");
        sources_.need({"ffprobe"});
        sources_.ffmpeg("stripes.mp4",
                        "-f lavfi -i color=c=black:s=1920x1080:r=30:d=3 "
                        "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=3 "
                        "-vf drawbox=x=0:y=0:w=480:h=1080:c=red:t=fill,drawbox=x=480:y=0:w=480:h=1080:c=lime:t=fill,"
                        "drawbox=x=960:y=0:w=480:h=1080:c=blue:t=fill,drawbox=x=1440:y=0:w=480:h=1080:c=yellow:t=fill "
                        "-c:v libx264 -preset ultrafast -qp 10 -pix_fmt yuv420p -c:a aac -shortest");
        // Stored 320 x 180 in four coloured quarters (red, green above blue, yellow), then the same
        // picture marked to be shown turned by each quarter; the phone clip is turned a quarter
        // (ffprobe's rotation 90).
        sources_.ffmpeg("marks.mp4", "-f lavfi -i color=c=blue:s=320x180:r=15:d=2 -vf drawbox=x=0:y=0:w=160:h=90:c=red:t=fill,"
                                     "drawbox=x=160:y=0:w=160:h=90:c=lime:t=fill,drawbox=x=160:y=90:w=160:h=90:c=yellow:t=fill "
                                     "-c:v libx264 -preset ultrafast -qp 10 -pix_fmt yuv420p");
        for (const int degrees : kTurns)
            turnedCopy(degrees, turnedName(degrees));
        turnedCopy(90, "phone.mp4");
        // Six frames a second before the change, thirty after it.
        sources_.ffmpeg("vfr.mp4", "-f lavfi -i color=c=red:s=320x180:r=30:d=2.5 "
                                   "-vf \"drawbox=c=blue:t=fill:enable='gte(t,1)',select='gte(t,1)+not(mod(n,5))'\" "
                                   "-fps_mode vfr -c:v libx264 -preset ultrafast -qp 10 -pix_fmt yuv420p");
        sources_.ffmpeg("clean.wav", "-f lavfi -i sine=frequency=1000:sample_rate=48000:duration=3");
        sources_.ffmpeg("voice.m4a", "-f lavfi -i sine=frequency=440:duration=2 -c:a aac");
        sources_.ffmpeg("voice-art.m4a", "-i " + quoted(source("voice.m4a")) +
                                             " -f lavfi -i color=c=red:s=64x64:d=1 -frames:v 1 "
                                             "-map 0 -map 1 -c:a copy -c:v mjpeg -disposition:v:0 attached_pic");
        // A flash and a beep at 3 s of the recording, whose sound stream starts 1.98 s after its picture
        // (as camera and screen recorders write them); the same file cut from 1 s without re-encoding,
        // which leaves edit lists that skip the media before the cut; its sound as the analysis writes the
        // clean track, from the recording's time zero (silence up to the sound).
        sources_.ffmpeg("late-sound.mp4",
                        "-f lavfi -i \"color=c=black:s=320x180:r=30:d=6,drawbox=c=white:t=fill:enable='between(t,3,3.19)'\" "
                        "-itsoffset 1.98 -f lavfi -i \"aevalsrc='if(between(t,1.02,1.22),0.5*sin(2*PI*1000*t),0)':s=48000:d=4.02\" "
                        "-c:v libx264 -preset ultrafast -qp 10 -pix_fmt yuv420p -c:a aac");
        sources_.ffmpeg("late-sound-cut.mp4", "-ss 1 -i " + quoted(source("late-sound.mp4")) + " -c copy");
        sources_.ffmpeg("late-clean.wav",
                        "-i " + quoted(source("late-sound.mp4")) + " -map 0:a -af aresample=async=1:first_pts=0");
        // Twelve seconds whose index survives but whose media data is cut off after 3 s, as a copy or
        // an upload that stopped half-way leaves it.
        sources_.ffmpeg("whole.mp4", "-f lavfi -i testsrc2=s=320x180:r=30:d=12 -c:v libx264 -preset ultrafast -g 15 "
                                     "-pix_fmt yuv420p -movflags +faststart");
        const std::filesystem::path whole = source("whole.mp4");
        sources_.write("cut-short.mp4", whole.string() + " cut where the first video packet from 3 s begins",
                       [whole](const std::filesystem::path& out) -> std::string {
                           const std::int64_t cut = videoPacketOffset(whole, 3.0);
                           if (cut <= 0)
                               return "no video packet at 3 s in " + whole.string();
                           std::error_code error;
                           std::filesystem::copy_file(whole, out, error);
                           if (!error)
                               std::filesystem::resize_file(out, static_cast<std::uintmax_t>(cut), error);
                           return error ? "cannot cut " + whole.string() + ": " + error.message() : std::string();
                       });
        // Five-point-one sound with the same tone at half of full scale on every channel.
        sources_.ffmpeg("surround.mov", "-f lavfi -i color=c=gray:s=320x180:r=30:d=2 "
                                        "-f lavfi -i \"aevalsrc=0.5*sin(2*PI*1000*t):s=48000:d=2:c=5.1\" "
                                        "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a pcm_s16le");
    }

    void SetUp() override { ORVANE_ASSERT_READY(sources_.readiness()); }

    static constexpr int kTurns[] = {0, 90, 180, 270};
    static std::string turnedName(int degrees) { return "turned-" + std::to_string(degrees) + ".mp4"; }

    // A copy of marks.mp4 whose display matrix turns it by `degrees`.
    static void turnedCopy(int degrees, const std::string& name)
    {
        sources_.ffmpeg(name, "-i " + quoted(source("marks.mp4")) + " -c copy -metadata:s:v:0 rotate=" +
                                  std::to_string(degrees));
    }

    static std::filesystem::path source(const std::string& name) { return sources_.path(name); }
    static std::filesystem::path output(const std::string& name) { return folder_ / name; }

    static Result<ExportReceipt> exportClip(const std::string& sourceName, double start, double end, double centre,
                                            CropFramingMode mode, const std::filesystem::path& destination,
                                            std::optional<std::filesystem::path> clean = std::nullopt,
                                            const ExportProgress& progress = {})
    {
        return VideoToolboxExporter::exportVerticalHEVC(source(sourceName), clean, start, end, centre, mode,
                                                        destination, progress, testSettings());
    }

    static inline testsupport::FixtureSet sources_;
    static inline std::filesystem::path folder_;
};

TEST_F(VerticalExportTest, WritesPortraitHevcMp4WithTheSourceSoundAndAReceipt)
{
    const auto destination = output("single.mp4");
    std::ofstream(destination) << "an older export";
    const auto receipt = exportClip("stripes.mp4", 0.5, 1.5, 0.34, CropFramingMode::single916, destination);
    ASSERT_TRUE(receipt.ok()) << receipt.error().message;

    const nlohmann::json probed = probe(destination);
    expectVerticalHevc(probed, "30", 30.0, 1.0);
    const nlohmann::json audio = streamOf(probed, "audio");
    ASSERT_FALSE(audio.is_null());
    EXPECT_EQ(audio.value("codec_name", ""), "aac");
    EXPECT_NEAR(std::stod(audio.value("duration", "0")), 1.0, 0.06);
    EXPECT_NEAR(toneFrequency(destination), 440.0, 15.0);

    // +faststart: the index comes before the media data.
    const std::string bytes = readFile(destination);
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));

    EXPECT_EQ(receipt->outputURL, std::filesystem::absolute(destination));
    EXPECT_DOUBLE_EQ(receipt->durationSeconds, 1.0);
    EXPECT_GE(receipt->elapsedSeconds, 0.001);
    EXPECT_NEAR(receipt->fpsAchieved, 30.0 * 1.0 / receipt->elapsedSeconds, 1e-6);
    EXPECT_EQ(receipt->bytesWritten, static_cast<std::int64_t>(std::filesystem::file_size(destination)));
}

TEST_F(VerticalExportTest, SoundComesFromTheCleanTrackWhenItsFileExists)
{
    struct Case {
        const char* name;
        std::optional<std::filesystem::path> clean;
        double expectedHz;
    };
    const Case cases[] = {
        {"with-clean.mp4", source("clean.wav"), 1000.0},
        {"clean-missing.mp4", output("gone.wav"), 440.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto receipt = exportClip("stripes.mp4", 1.0, 2.0, 0.5, CropFramingMode::wide, output(c.name), c.clean);
        ASSERT_TRUE(receipt.ok()) << receipt.error().message;
        EXPECT_NEAR(toneFrequency(output(c.name)), c.expectedHz, 20.0);
    }
}

// The surround channels are folded into stereo by the standard matrix, scaled so the sum of six
// half-scale channels stays at half scale instead of clipping.
TEST_F(VerticalExportTest, SurroundSoundIsFoldedToStereoWithoutClipping)
{
    const auto destination = output("surround-out.mp4");
    const auto receipt = exportClip("surround.mov", 0.5, 1.5, 0.5, CropFramingMode::wide, destination);
    ASSERT_TRUE(receipt.ok()) << receipt.error().message;
    EXPECT_EQ(streamOf(probe(destination, false), "audio").value("channels", 0), 2);
    EXPECT_NEAR(peakLevel(destination), 0.5, 0.08);
}

struct Probe {
    int x = 0;
    int y = 0;
    Rgb colour;
};

struct FramingCase {
    const char* name;
    CropFramingMode mode;
    double centre;
    std::vector<Probe> probes;
};

// Where each stripe must land: single follows the crop centre across the scaled picture, wide
// letterboxes the whole picture, split shows the left part above and the right part below a gap.
TEST_F(VerticalExportTest, EachFramingPutsTheExpectedSourceRegionInPlace)
{
    const FramingCase cases[] = {
        {"single-left", CropFramingMode::single916, 0.0, {{40, 960, kRed}, {1040, 960, kGreen}}},
        {"single-right", CropFramingMode::single916, 1.0, {{40, 960, kBlue}, {1040, 960, kYellow}}},
        {"wide", CropFramingMode::wide, 0.34,
         {{540, 300, kBackground}, {40, 960, kRed}, {400, 960, kGreen}, {1040, 960, kYellow}, {540, 1700, kBackground}}},
        {"split", CropFramingMode::split2Up, 0.34,
         {{40, 400, kRed}, {1040, 400, kBlue}, {540, 960, kBackground}, {40, 1400, kGreen}, {1040, 1400, kYellow}}},
    };
    for (const FramingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto destination = output(std::string(c.name) + ".mp4");
        const auto receipt = exportClip("stripes.mp4", 0.0, 1.0, c.centre, c.mode, destination);
        ASSERT_TRUE(receipt.ok()) << receipt.error().message;
        const DecodedFrame frame(destination, 0.5);
        ASSERT_TRUE(frame.valid());
        for (const Probe& p : c.probes) {
            EXPECT_TRUE(near(frame.at(p.x, p.y), p.colour))
                << "at " << p.x << ", " << p.y << ": " << text(frame.at(p.x, p.y)) << " instead of " << text(p.colour);
        }
    }
}

TEST_F(VerticalExportTest, PhoneClipIsTurnedUprightAndSilentSourceGivesSilentClip)
{
    const auto destination = output("phone-out.mp4");
    const auto receipt = exportClip("phone.mp4", 0.0, 1.0, 0.5, CropFramingMode::single916, destination);
    ASSERT_TRUE(receipt.ok()) << receipt.error().message;
    const nlohmann::json probed = probe(destination);
    // 15 fps sources are raised to 24.
    EXPECT_DOUBLE_EQ(frameRate(streamOf(probed, "video")), 24.0);
    EXPECT_TRUE(streamOf(probed, "audio").is_null());
    // Turned a quarter anticlockwise the stored top row (red, green) becomes the left column, green on top.
    const DecodedFrame frame(destination, 0.5);
    ASSERT_TRUE(frame.valid());
    EXPECT_TRUE(near(frame.at(270, 480), kGreen)) << text(frame.at(270, 480));
    EXPECT_TRUE(near(frame.at(270, 1440), kRed)) << text(frame.at(270, 1440));
    EXPECT_TRUE(near(frame.at(810, 480), kYellow)) << text(frame.at(810, 480));
    EXPECT_TRUE(near(frame.at(810, 1440), kBlue)) << text(frame.at(810, 1440));
}

// Every quarter of the picture must land where the ffmpeg tool, like any player, shows it.
TEST_F(VerticalExportTest, TurnedClipsMatchWhatTheFfmpegToolShows)
{
    for (const int degrees : kTurns) {
        SCOPED_TRACE(degrees);
        const std::string name = turnedName(degrees);
        const auto destination = output("out-" + name);
        const auto receipt = exportClip(name, 0.0, 1.0, 0.5, CropFramingMode::wide, destination);
        ASSERT_TRUE(receipt.ok()) << receipt.error().message;
        const DecodedFrame shown(source(name), 0.5);
        const DecodedFrame exported(destination, 0.5);
        ASSERT_TRUE(shown.valid() && exported.valid());
        // `wide` shows the whole upright picture, scaled to fit and centred.
        const double scale = std::min(1080.0 / shown.width(), 1920.0 / shown.height());
        const double left = (1080.0 - scale * shown.width()) / 2.0;
        const double top = (1920.0 - scale * shown.height()) / 2.0;
        for (const double fx : {0.25, 0.75}) {
            for (const double fy : {0.25, 0.75}) {
                const Rgb expected = shown.at(static_cast<int>(fx * shown.width()), static_cast<int>(fy * shown.height()));
                const Rgb actual = exported.at(static_cast<int>(left + fx * scale * shown.width()),
                                               static_cast<int>(top + fy * scale * shown.height()));
                EXPECT_TRUE(near(actual, expected))
                    << "quarter at " << fx << ", " << fy << ": " << text(actual) << " instead of " << text(expected);
            }
        }
    }
}

// The beep must sound on the flash, whatever the streams' start times and edit lists, from the source's
// own sound and from the clean track, also when the clip starts before the sound does.
TEST_F(VerticalExportTest, SoundStaysOnThePictureWhenStreamsStartApart)
{
    struct Case {
        const char* name;
        const char* source;
        double start;
        double end;
        std::optional<std::filesystem::path> clean;
        double flashAt;
    };
    const Case cases[] = {
        {"late-whole.mp4", "late-sound.mp4", 0.0, 5.0, std::nullopt, 3.0},
        {"late-middle.mp4", "late-sound.mp4", 2.5, 4.5, std::nullopt, 0.5},
        {"late-clean.mp4", "late-sound.mp4", 2.5, 4.5, source("late-clean.wav"), 0.5},
        {"late-clean-early.mp4", "late-sound.mp4", 0.5, 3.5, source("late-clean.wav"), 2.5},
        {"late-edited.mp4", "late-sound-cut.mp4", 1.0, 3.0, std::nullopt, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto destination = output(c.name);
        const auto receipt = exportClip(c.source, c.start, c.end, 0.5, CropFramingMode::single916, destination, c.clean);
        ASSERT_TRUE(receipt.ok()) << receipt.error().message;
        const double flash = flashSeconds(destination);
        const double beep = beepSeconds(destination);
        EXPECT_NEAR(flash, c.flashAt, 0.04);
        EXPECT_NEAR(beep - flash, 0.0, 0.04) << "flash at " << flash << " s, beep at " << beep << " s";
    }
}

TEST_F(VerticalExportTest, VariableFrameRateSourceKeepsItsTiming)
{
    const auto destination = output("vfr-out.mp4");
    const auto receipt = exportClip("vfr.mp4", 0.5, 2.0, 0.5, CropFramingMode::single916, destination);
    ASSERT_TRUE(receipt.ok()) << receipt.error().message;
    const nlohmann::json video = streamOf(probe(destination), "video");
    EXPECT_DOUBLE_EQ(frameRate(video), 24.0);
    EXPECT_EQ(video.value("nb_read_frames", ""), "36");
    // The source turns blue at 1.0 s, which is 0.5 s into the clip.
    EXPECT_TRUE(near(DecodedFrame(destination, 0.40).at(540, 960), kRed));
    EXPECT_TRUE(near(DecodedFrame(destination, 0.60).at(540, 960), kBlue));
}

TEST_F(VerticalExportTest, RangeIsAtLeastOneSecondFromTheUnclampedStart)
{
    struct Case {
        double start;
        double end;
        const char* frames;
    };
    const Case cases[] = {{-0.5, 0.5, "30"}, {1.0, 1.0, "30"}, {-1.0, 1.5, "75"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
        const auto destination = output("range.mp4");
        const auto receipt = exportClip("stripes.mp4", c.start, c.end, 0.5, CropFramingMode::wide, destination);
        ASSERT_TRUE(receipt.ok()) << receipt.error().message;
        EXPECT_DOUBLE_EQ(receipt->durationSeconds, std::max(c.end - c.start, 1.0));
        EXPECT_EQ(streamOf(probe(destination), "video").value("nb_read_frames", ""), c.frames);
    }
}

TEST_F(VerticalExportTest, FailuresReportTheirErrorAndLeaveTheDestinationAlone)
{
    // Sound alone, also with cover art (a still stored as a video stream), has no picture to export.
    for (const char* soundOnly : {"voice.m4a", "voice-art.m4a"}) {
        SCOPED_TRACE(soundOnly);
        const auto noVideo = exportClip(soundOnly, 0.0, 1.0, 0.5, CropFramingMode::single916, output("none.mp4"));
        ASSERT_FALSE(noVideo.ok());
        EXPECT_EQ(noVideo.error(), (StudioError{"Tessaly", 1, "No video track found"}));
        EXPECT_FALSE(std::filesystem::exists(output("none.mp4")));
    }

    // A picture that runs out more than a second before the clip's end fails the export; the earlier
    // file at the destination stays.
    struct ShortCase {
        const char* source;
        double start;
        double end;
        const char* says;
    };
    const ShortCase shortCases[] = {
        {"cut-short.mp4", 2.0, 6.0, "cut-short.mp4 is damaged or cut short: its picture ends at 3.0 s of the 12.0 s"},
        {"stripes.mp4", 2.5, 5.0, "The clip ends at 5.0 s, past the end of the recording stripes.mp4 at 3.0 s"},
        // Times a damaged or hostile project may hold: refused before anything is written.
        {"stripes.mp4", 1e308, 1e308, "The clip starts at 1e+308 s, after the end of the recording at 3"},
        {"stripes.mp4", 3.0, 3.5, "The clip starts at 3 s, after the end of the recording"},
        {"stripes.mp4", -1e308, 1.0, "is longer than a day"},
        {"stripes.mp4", -5.0, -2.0, "The clip ends at -2 s, before the recording starts"},
        {"stripes.mp4", std::nan(""), 1.0, "The clip's times are not numbers"},
    };
    for (const ShortCase& c : shortCases) {
        SCOPED_TRACE(c.source);
        const auto earlier = output("earlier.mp4");
        std::ofstream(earlier) << "an earlier export";
        const auto ended = exportClip(c.source, c.start, c.end, 0.5, CropFramingMode::wide, earlier);
        ASSERT_FALSE(ended.ok());
        EXPECT_NE(ended.error().message.find(c.says), std::string::npos) << ended.error().message;
        EXPECT_EQ(readFile(earlier), "an earlier export");
    }

    // A folder that cannot exist: its parent is a file.
    const auto blocked = exportClip("stripes.mp4", 0.0, 1.0, 0.5, CropFramingMode::single916,
                                    source("clean.wav") / "out.mp4");
    ASSERT_FALSE(blocked.ok());
    EXPECT_EQ(blocked.error().domain, "System");
    EXPECT_NE(blocked.error().message.find("clean.wav"), std::string::npos) << blocked.error().message;

    // An export that fails half-way keeps the earlier file and leaves no partial file behind.
    const std::filesystem::path keptFolder = scratchFolder("vertical-export-kept");
    const auto destination = keptFolder / "kept.mp4";
    std::ofstream(destination) << "the user's earlier export";
    const auto cancelled = exportClip("stripes.mp4", 0.0, 2.0, 0.5, CropFramingMode::split2Up, destination,
                                      std::nullopt, [](double fraction) { return fraction < 0.5; });
    ASSERT_FALSE(cancelled.ok());
    EXPECT_EQ(readFile(destination), "the user's earlier export");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(keptFolder), std::filesystem::directory_iterator()), 1);
}

// The layer plans in whole pixels, where rounding could shift a band or lose the turn.
TEST(ExportLayerPlanTest, PlansCutTheVisiblePartOfEachLayer)
{
    const auto split = planExportLayers(CropFramingMode::split2Up, 1920, 1080, AffineTransform{}, 0.5);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].frameRect, (PixelRect{0, 0, 1080, 958}));
    EXPECT_EQ(split[1].frameRect, (PixelRect{0, 962, 1080, 958}));
    EXPECT_EQ(split[0].sourceRect, (PixelRect{106, 0, 1216, 1080}));
    EXPECT_EQ(split[1].sourceRect, (PixelRect{598, 0, 1216, 1080}));

    // A portrait source in split: the upper layer starts 481 rows above the frame.
    const auto portrait = planExportLayers(CropFramingMode::split2Up, 1080, 1920, AffineTransform{}, 0.5);
    ASSERT_EQ(portrait.size(), 2u);
    EXPECT_EQ(portrait[0].frameRect, (PixelRect{0, 0, 1080, 478}));
    EXPECT_EQ(portrait[0].sourceRect, (PixelRect{0, 482, 1080, 476}));
    EXPECT_EQ(portrait[1].frameRect, (PixelRect{0, 482, 1080, 958}));

    const AffineTransform quarterClockwise{0.0, 1.0, -1.0, 0.0, 0.0, 0.0};
    const auto turned = planExportLayers(CropFramingMode::wide, 1920, 1080, quarterClockwise, 0.5);
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0].turn, PictureTurn::clockwise);
    EXPECT_EQ(turned[0].frameRect, (PixelRect{0, 0, 1080, 1920}));
}

} // namespace
} // namespace orvane
