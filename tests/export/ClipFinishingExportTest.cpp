#include "AssCaptionDocument.h"
#include "ExportTestMedia.h"
#include "FixtureSet.h"
#include "VideoToolboxExporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

extern "C" {
#include <libavutil/log.h>
}

namespace orvane {
namespace {

using namespace testmedia;

HevcEncoderSettings testSettings()
{
    HevcEncoderSettings settings;
    settings.preset = "ultrafast";
    settings.crf = 20;
    return settings;
}

CameraSwitchSegment shot(std::int64_t camera, double start, double end, const std::string& label)
{
    return CameraSwitchSegment{"SPEAKER", camera, label, start, end, end - start, ""};
}

// Sources, made once per build tree: a 1920 x 1080 picture whose red rises from 0 at the left edge to
// 255 at the right, so a pixel's red tells which source column it shows; a flat grey clip; clips whose
// sound is quiet, hot, full-band, speech at full scale, quiet with sharp peaks, and silent. The
// exports go to a folder of the test process.
class ClipFinishingExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        av_log_set_level(AV_LOG_ERROR);
        folder_ = scratchFolder("clip-finishing");
        sources_.need({"ffprobe"});
        sources_.ffmpeg("ramp.png", "-f lavfi -i color=c=black:s=1920x1080:d=1 -vf \"geq=r='X*255/W':g=40:b=40\" -frames:v 1");
        sources_.ffmpeg("ramp.mp4", "-loop 1 -framerate 30 -t 4 -i " + quoted(source("ramp.png")) +
                                        " -c:v libx264 -preset ultrafast -qp 0 -pix_fmt yuv444p");
        const std::string grey = "-f lavfi -i color=c=0x808080:s=640x360:r=30:d=3 ";
        const std::string video = " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 192k -shortest";
        sources_.ffmpeg("quiet.mp4",
                        grey + "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=3 -af volume=-40dB" + video);
        // A fixed seed: the same noise every run, so a reading is repeatable.
        sources_.ffmpeg("hot.mp4",
                        grey + "-f lavfi -i anoisesrc=color=pink:amplitude=0.9:sample_rate=48000:duration=3:seed=3" + video);
        // Full-band noise: the AAC encoder's low-pass takes loudness off that a gain set before encoding misses.
        sources_.ffmpeg("bright.mp4",
                        grey + "-f lavfi -i anoisesrc=color=white:amplitude=1.0:sample_rate=48000:duration=3:seed=3" + video);
        // Speech at full scale: raising it to the target works the limiter hard on every syllable.
        sources_.command("voice.wav", "espeak-ng", [](const std::string& out) {
            return "-v en-us+m3 -w " + out + " 'So the thing about local video is that it never waits for anyone.'";
        });
        sources_.ffmpeg("speech.mp4", grey + "-i " + quoted(source("voice.wav")) + " -af apad" + video);
        // A quiet tone with a loud knock every half second: raising it to the target needs the limiter.
        sources_.ffmpeg("peaky.mp4",
                        grey + "-f lavfi -i \"aevalsrc=0.05*sin(2*PI*300*t)+0.6*lt(mod(t\\,0.5)\\,0.01)*sin(2*PI*900*t):s=48000:d=3\"" +
                            video);
        sources_.ffmpeg("silent.mp4", grey + "-f lavfi -i anullsrc=r=48000:cl=stereo" + video + " -t 3");
        // A highlight of 17.8 s: quiet speech with a sharp knock every 2.3 s. Raised to the target the
        // limiter works on every knock, where an encoder's stray overshoot once lowered it for the
        // whole clip and the tries ended more than a decibel short.
        sources_.command("long-voice.wav", "espeak-ng", [](const std::string& out) {
            return "-v en-us+m3 -s 150 -w " + out +
                   " 'So here is the thing about making a show on your own computer. Nothing leaves the machine, "
                   "nothing waits on an upload, and the edit is ready when the conversation ends. People ask me "
                   "whether it sounds as good as the studio, and honestly, once the levels are right, nobody can "
                   "tell the difference at all.'";
        });
        sources_.ffmpeg("knocks.mov",
                        "-f lavfi -i color=c=0x808080:s=640x360:r=30:d=18 -i " + quoted(source("long-voice.wav")) +
                            " -f lavfi -i \"aevalsrc=0.9*lt(mod(t\\,2.3)\\,0.003)*sin(2*PI*3000*t):s=22050:d=18\" "
                            "-filter_complex \"[1]volume=-20dB,apad[v];[v][2]amix=inputs=2:normalize=0:duration=shortest[a]\" "
                            "-map 0:v -map \"[a]\" -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a pcm_s16le -ar 48000 -t 18");
    }

    void SetUp() override { ORVANE_ASSERT_READY(sources_.readiness()); }

    static std::string source(const std::string& name) { return sources_.path(name).string(); }
    static std::string path(const std::string& name) { return (folder_ / name).string(); }

    static Result<ExportReceipt> exportClip(const std::string& sourceName, double start, double end,
                                            const std::string& destination, const ClipFinishing& finishing)
    {
        return VideoToolboxExporter::exportVerticalHEVC(source(sourceName), std::nullopt, start, end, 0.5,
                                                        CropFramingMode::single916, path(destination), {},
                                                        testSettings(), finishing);
    }

    // The source column shown at the middle of the picture at `seconds`, read from the ramp's red.
    static double shownColumn(const std::string& file, double seconds)
    {
        const DecodedFrame frame(path(file), seconds);
        return frame.valid() ? frame.at(540, 960).red * 1920.0 / 255.0 : -1.0;
    }

    static inline testsupport::FixtureSet sources_;
    static inline std::filesystem::path folder_;
};

TEST_F(ClipFinishingExportTest, FramingFollowsTheSpeakerAndCutsToWideForCrosstalk)
{
    ClipFinishing finishing;
    finishing.followSegments = std::vector<CameraSwitchSegment>{
        shot(1, 0.0, 1.5, "CAM 1 \u00B7 Speaker A"), shot(2, 1.5, 3.0, "CAM 2 \u00B7 Speaker B"),
        shot(3, 3.0, 4.0, "CAM 3 \u00B7 Wide")};
    const auto receipt = exportClip("ramp.mp4", 0.0, 4.0, "follow.mp4", finishing);
    ASSERT_TRUE(receipt.ok()) << receipt.error().message;

    // The cut's middle column in the source for a crop centre c: (c * 2333.3 + 540) / 1.7778.
    const auto columnFor = [](double centre) { return (centre * (3413.33 - 1080.0) + 540.0) / 1.77778; };
    EXPECT_NEAR(shownColumn("follow.mp4", 0.0), columnFor(0.34), 25.0) << "opens settled on the first speaker";
    EXPECT_NEAR(shownColumn("follow.mp4", 1.4), columnFor(0.34), 25.0);
    const double gliding = shownColumn("follow.mp4", 1.7);
    EXPECT_GT(gliding, columnFor(0.34) + 25.0) << "moving towards the second speaker";
    EXPECT_LT(gliding, columnFor(0.66) - 25.0) << "a glide, not a jump";
    EXPECT_NEAR(shownColumn("follow.mp4", 2.9), columnFor(0.66), 25.0);

    // Crosstalk: the whole picture letterboxed on the background colour.
    const DecodedFrame wide(path("follow.mp4"), 3.5);
    ASSERT_TRUE(wide.valid());
    EXPECT_TRUE(near(wide.at(540, 200), Rgb{10, 11, 14}, 12)) << text(wide.at(540, 200));
    EXPECT_NEAR(wide.at(540, 960).red, 128, 20);
    EXPECT_NEAR(wide.at(20, 960).red, 3, 20);
}

TEST_F(ClipFinishingExportTest, FramingAimsAtEachSpeakersFaceAndBringsASmallOneCloser)
{
    // The first voice sits left at 0.2 with a small face, the second right at 0.7: the opposite
    // of what the seats would give camera 2 and with a face small enough to come closer.
    std::vector<CameraSwitchSegment> voiced{shot(1, 0.0, 2.0, "CAM 1 \u00B7 Speaker A"),
                                           shot(2, 2.0, 4.0, "CAM 2 \u00B7 Speaker B")};
    voiced[0].speaker = "SPEAKER_00";
    voiced[1].speaker = "SPEAKER_01";
    const FacePlan people{3,
                          {{1, {{0.0, 0.2, 0.45, 0.125}, {4.0, 0.2, 0.45, 0.125}}},
                           {2, {{0.0, 0.7, 0.4, 0.2}, {4.0, 0.7, 0.4, 0.2}}}},
                          {{"SPEAKER_00", 1}, {"SPEAKER_01", 2}},
                          16.0 / 9.0};
    ClipFinishing finishing;
    finishing.followSegments = voiced;
    finishing.faces = SpeakerFaces(people, voiced);
    const auto receipt = exportClip("ramp.mp4", 0.0, 4.0, "faces.mp4", finishing);
    ASSERT_TRUE(receipt.ok()) << receipt.error().message;

    EXPECT_NEAR(shownColumn("faces.mp4", 1.0), 0.2 * 1920, 25.0) << "the first face at the frame's centre";
    EXPECT_NEAR(shownColumn("faces.mp4", 3.9), 0.7 * 1920, 25.0) << "the second face at the frame's centre";
    // Closer by (1/6) / 0.125: the frame's left edge shows the face's column minus half the window.
    const double window = portraitWindowWidthShare(16.0 / 9.0, (1.0 / 6.0) / 0.125) * 1920.0;
    const DecodedFrame first(path("faces.mp4"), 1.0);
    ASSERT_TRUE(first.valid());
    EXPECT_NEAR(first.at(8, 960).red * 1920.0 / 255.0, 0.2 * 1920 - window / 2.0 + 8 * window / 1080.0, 25.0);
}

TEST_F(ClipFinishingExportTest, WithoutFollowingAndCaptionsThePictureIsThePlainExport)
{
    ASSERT_TRUE(exportClip("ramp.mp4", 0.5, 1.5, "plain.mp4", ClipFinishing{}).ok());
    ClipFinishing loudOnly;
    loudOnly.normaliseLoudness = true;
    ASSERT_TRUE(exportClip("ramp.mp4", 0.5, 1.5, "loud-only.mp4", loudOnly).ok());
    const auto pictureHashes = [](const std::string& file) {
        return commandOutput("ffmpeg -nostdin -v error -i '" + file + "' -map 0:v -f framemd5 -");
    };
    const std::string plain = pictureHashes(path("plain.mp4"));
    EXPECT_GT(plain.size(), 100u);
    EXPECT_EQ(plain, pictureHashes(path("loud-only.mp4")));
}

TEST_F(ClipFinishingExportTest, CaptionsStayInsideTheSafeAreaWhereTheWordsAre)
{
    // A long phrase that must wrap, an unbreakable word wider than the frame and would-be tags.
    const std::vector<TranscriptWord> words{
        {"Extraordinarily", 0.2, 0.8}, {"{\\an8}uncomfortable", 0.8, 1.4}, {std::string(34, 'W'), 1.4, 2.0},
        {"conversations", 2.0, 2.4},   {"everywhere", 2.4, 2.9},
    };
    ClipFinishing finishing;
    finishing.captions = clipCaptionPhrases(words, {}, 0.0, 3.0);
    ASSERT_TRUE(exportClip("quiet.mp4", 0.0, 3.0, "captions.mp4", finishing).ok());

    // The grey source shows grey everywhere the captions do not draw.
    const auto ink = [](const Rgb& c) { return !near(c, Rgb{128, 128, 128}, 36); };
    for (const double seconds : {0.5, 1.7}) {
        SCOPED_TRACE(seconds);
        const DecodedFrame frame(path("captions.mp4"), seconds);
        ASSERT_TRUE(frame.valid());
        int inked = 0;
        int top = frame.height();
        int bottom = 0;
        int left = frame.width();
        int right = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                if (ink(frame.at(x, y))) {
                    ++inked;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GT(inked, 2000) << "the caption is drawn";
        EXPECT_GE(left, kCaptionSafeSide);
        EXPECT_LT(right, frame.width() - kCaptionSafeSide);
        EXPECT_LT(bottom, frame.height() - kCaptionSafeBottom);
        // Bottom-aligned just above the platforms' buttons, a few lines tall, roughly centred.
        EXPECT_GT(bottom, frame.height() - kCaptionSafeBottom - 120);
        EXPECT_GT(top, frame.height() / 3);
        EXPECT_LT(std::abs((left + right) / 2 - frame.width() / 2), 120);
    }
    // Before the first word no caption is drawn.
    const DecodedFrame before(path("captions.mp4"), 0.05);
    ASSERT_TRUE(before.valid());
    EXPECT_FALSE(ink(before.at(540, 1500)));
}

TEST_F(ClipFinishingExportTest, SoundMeetsPlatformLoudnessAndSilenceStaysSilent)
{
    ClipFinishing finishing;
    finishing.normaliseLoudness = true;
    for (const char* name : {"quiet.mp4", "hot.mp4", "bright.mp4", "speech.mp4", "peaky.mp4", "knocks.mov"}) {
        SCOPED_TRACE(name);
        const std::string out = std::string("loud-") + std::filesystem::path(name).stem().string() + ".mp4";
        const double end = std::string(name) == "knocks.mov" ? 17.8 : 3.0;
        ASSERT_TRUE(exportClip(name, 0.0, end, out, finishing).ok());
        const LoudnessReading reading = measuredLoudness(path(out));
        EXPECT_NEAR(reading.integratedLufs, -14.0, 0.5);
        EXPECT_LE(reading.truePeakDbtp, -1.0);
    }
    ASSERT_TRUE(exportClip("silent.mp4", 0.0, 3.0, "loud-silent.mp4", finishing).ok());
    // Silence reads as no loudness at all, as does a clip without sound: it must have its sound stream.
    ASSERT_FALSE(streamOf(probe(path("loud-silent.mp4"), false), "audio").is_null());
    EXPECT_LE(measuredLoudness(path("loud-silent.mp4")).integratedLufs, -70.0);
}

// Without the caption font, captions are still drawn in a font the system has, and the change is
// said once however many clips are exported. Run in a fresh process, so fontconfig reads only the
// folder this test gives it.
TEST(CaptionFontFallback, DrawsInAnInstalledFontAndSaysSoOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    av_log_set_level(AV_LOG_ERROR);
    testsupport::FixtureSet sources;
    sources.need({"ffprobe"});
    sources.ffmpeg("grey.mp4", "-f lavfi -i color=c=0x808080:s=640x360:r=30:d=1 -c:v libx264 -preset ultrafast -pix_fmt yuv420p");
    ORVANE_ASSERT_READY(sources.readiness());
    const std::string source = sources.path("grey.mp4").string();
    const std::filesystem::path folder = scratchFolder("caption-font");
    const std::filesystem::path config = folder / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>"
                             "<dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>" +
                                 (folder / "cache").string() + "</cachedir></fontconfig>\n";
    const auto exportTwice = [&] {
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        ClipFinishing finishing;
        finishing.captions = clipCaptionPhrases({{"Fallback", 0.1, 0.9}}, {}, 0.0, 1.0);
        bool drawn = true;
        for (const char* name : {"first.mp4", "second.mp4"}) {
            const std::string out = (folder / name).string();
            drawn = drawn && VideoToolboxExporter::exportVerticalHEVC(source, std::nullopt, 0.0, 1.0, 0.5,
                                                                      CropFramingMode::single916, out, {},
                                                                      testSettings(), finishing)
                                 .ok();
            const DecodedFrame frame(out, 0.5);
            int inked = 0;
            for (int y = frame.height() / 2; y < frame.height(); ++y) {
                for (int x = 0; x < frame.width(); ++x) {
                    inked += near(frame.at(x, y), Rgb{128, 128, 128}, 36) ? 0 : 1;
                }
            }
            drawn = drawn && frame.valid() && inked > 500;
        }
        std::exit(drawn ? 0 : 1);
    };
    EXPECT_EXIT(exportTwice(), ::testing::ExitedWithCode(0),
                "^Caption font Inter is not installed; captions use DejaVu Sans instead\\.\n$");
}

} // namespace
} // namespace orvane
