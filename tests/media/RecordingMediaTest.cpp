// Single pictures and sound levels read from real files made with the ffmpeg tool.
#include "AudioLayerMessages.h"
#include "ExportTestMedia.h"
#include "MonitorFraming.h"
#include "RecordingFrameReader.h"
#include "SkipOutsideCi.h"
#include "SoundLevels.h"

#include <QColor>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testmedia::ffmpeg;
using testmedia::scratchFolder;

// Left half red and right half blue for the first second, all green after it.
const char* const kTwoColourPicture =
    "-f lavfi -i color=c=red:s=320x180:r=30:d=1 -f lavfi -i color=c=blue:s=160x180:r=30:d=1 "
    "-f lavfi -i color=c=green:s=320x180:r=30:d=1 "
    "-filter_complex \"[0][1]overlay=x=160[a];[a][2]concat=n=2:v=1:a=0\" ";

QColor colourAt(const QImage& image, double x, double y)
{
    return image.pixelColor(static_cast<int>(x * (image.width() - 1)), static_cast<int>(y * (image.height() - 1)));
}

bool isColour(const QColor& colour, int red, int green, int blue, int tolerance = 48)
{
    return std::abs(colour.red() - red) < tolerance && std::abs(colour.green() - green) < tolerance &&
           std::abs(colour.blue() - blue) < tolerance;
}

// Writes a horizontal mirror into the display matrix of an MP4's only track, as a phone's front
// camera marks its recordings; the ffmpeg tool of this system cannot write one.
void markMirrored(const fs::path& file)
{
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    const std::string one("\x00\x01\x00\x00", 4);
    const std::string identity = one + std::string(12, '\0') + one + std::string(12, '\0') + std::string("\x40\x00\x00\x00", 4);
    const auto header = bytes.find("tkhd");
    ASSERT_NE(header, std::string::npos);
    const auto matrix = bytes.find(identity, header);
    ASSERT_NE(matrix, std::string::npos);
    stream.seekp(static_cast<std::streamoff>(matrix));
    stream.write("\xff\xff\x00\x00", 4); // a = -1 in 16.16: x turns into -x
}

TEST(RecordingFrameReader, PicturesOfEveryKindOfSourceComeOutUprightAndInTime)
{
    ORVANE_NEEDS_COMMANDS("ffmpeg");
    const fs::path folder = scratchFolder("frame-reader");
    struct Source {
        const char* name;
        std::string encode;
        QSize upright;
        bool turned = false;
        bool mirrored = false;
    };
    const Source sources[] = {
        {"plain.mp4", "-c:v libx264 -pix_fmt yuv420p", {320, 180}, false},
        {"tenbit422.mov", "-c:v prores_ks -pix_fmt yuv422p10le", {320, 180}, false},
        // A phone held upright: stored on its side, shown turned a quarter.
        {"phone.mp4", "-c:v libx264 -pix_fmt yuv420p", {180, 320}, true},
        // A front camera's recording, shown mirrored.
        {"mirror.mp4", "-c:v libx264 -pix_fmt yuv420p", {320, 180}, false, true},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        const fs::path file = folder / source.name;
        ASSERT_TRUE(ffmpeg(std::string(kTwoColourPicture) + source.encode + " \"" + file.string() + "\""));
        if (source.turned) {
            // The encoder cannot mark a turn; a stream copy writes the display matrix.
            const fs::path stored = folder / ("stored-" + std::string(source.name));
            fs::rename(file, stored);
            ASSERT_TRUE(ffmpeg("-i \"" + stored.string() + "\" -c copy -metadata:s:v:0 rotate=90 \"" +
                               file.string() + "\""));
        }
        if (source.mirrored)
            markMirrored(file);
        auto reader = RecordingFrameReader::open(file);
        ASSERT_TRUE(reader) << reader.error().message;

        auto early = reader->frameAt(0.5, QSize(640, 640));
        ASSERT_TRUE(early) << early.error().message;
        EXPECT_EQ(early->size(), source.upright);
        EXPECT_EQ(early->format(), QImage::Format_ARGB32);
        // Where the ffmpeg tool shows red and blue once it has turned the picture upright.
        const fs::path still = folder / (std::string(source.name) + ".png");
        // That tool reads a mirror as a half turn: the stored picture, mirrored here.
        ASSERT_TRUE(ffmpeg(std::string(source.mirrored ? "-noautorotate " : "") + "-ss 0.5 -i \"" + file.string() +
                           "\" -frames:v 1 \"" + still.string() + "\""));
        QImage reference(QString::fromStdString(still.string()));
        if (source.mirrored)
            reference = reference.mirrored(true, false);
        ASSERT_EQ(reference.size(), source.upright);
        for (const auto& spot : {std::pair{0.2, 0.2}, std::pair{0.8, 0.8}}) {
            const QColor want = colourAt(reference, spot.first, spot.second);
            EXPECT_TRUE(isColour(colourAt(*early, spot.first, spot.second), want.red(), want.green(), want.blue()))
                << spot.first << "," << spot.second;
        }

        auto late = reader->frameAt(1.5, QSize(160, 160));
        ASSERT_TRUE(late) << late.error().message;
        EXPECT_LE(std::max(late->width(), late->height()), 160);
        EXPECT_TRUE(isColour(colourAt(*late, 0.5, 0.5), 0, 128, 0));
        // Going back works as well as going forward.
        auto again = reader->frameAt(0.2, QSize(320, 320));
        ASSERT_TRUE(again);
        EXPECT_FALSE(isColour(colourAt(*again, 0.5, 0.5), 0, 128, 0));
    }
}

// A mirror is not a half turn: a red corner at the top left shows at the top right.
// A playhead that moves on a little at a time is followed by decoding on; what it shows must be what
// a seek to the same time shows, also across jumps back and far ahead, and past the end.
TEST(RecordingFrameReader, FollowingAPlayheadShowsWhatASeekShows)
{
    const fs::path folder = scratchFolder("frame-reader-follow");
    const fs::path file = folder / "counting.mp4";
    // Ten frames a second for three seconds, frame n with red 8 n: a picture tells its own frame.
    ASSERT_TRUE(ffmpeg("-f lavfi -i \"color=c=black:s=64x36:r=10:d=3,geq=r='8*N':g=0:b=0\" "
                       "-c:v libx264 -preset ultrafast -qp 0 -g 12 -pix_fmt yuv444p \"" + file.string() + "\""));
    auto following = RecordingFrameReader::open(file);
    ASSERT_TRUE(following);
    const auto redAt = [](RecordingFrameReader& reader, double seconds) {
        const auto picture = reader.frameAt(seconds, QSize(64, 36));
        return picture ? colourAt(*picture, 0.5, 0.5).red() : -1;
    };
    std::vector<double> times;
    for (double t = 0.0; t < 1.5; t += 1.0 / 30.0)
        times.push_back(t);
    for (double t : {0.42, 2.6, 2.61, 2.74, 3.4, 3.5, 0.9, 0.96})
        times.push_back(t);
    for (const double t : times) {
        auto seeking = RecordingFrameReader::open(file);
        ASSERT_TRUE(seeking);
        // A frame due within half a frame counts as the one shown; past the end the last one stays.
        const int expected = 8 * static_cast<int>(std::min<long>(std::lround(t * 10.0), 29));
        EXPECT_NEAR(redAt(*seeking, t), expected, 3) << t << " s by a seek";
        EXPECT_NEAR(redAt(*following, t), expected, 3) << t << " s followed";
    }
}

TEST(RecordingFrameReader, AMirroredRecordingShowsItsCornerOnTheOtherSide)
{
    ORVANE_NEEDS_COMMANDS("ffmpeg");
    const fs::path file = scratchFolder("frame-reader-mirror") / "corner.mp4";
    ASSERT_TRUE(ffmpeg("-f lavfi -i color=c=blue:s=320x180:r=30:d=1 -vf drawbox=x=0:y=0:w=80:h=45:color=red:t=fill "
                       "-c:v libx264 -pix_fmt yuv420p \"" + file.string() + "\""));
    markMirrored(file);
    auto reader = RecordingFrameReader::open(file);
    ASSERT_TRUE(reader) << reader.error().message;
    auto picture = reader->frameAt(0.5, QSize(320, 320));
    ASSERT_TRUE(picture) << picture.error().message;
    EXPECT_TRUE(isColour(colourAt(*picture, 0.95, 0.1), 255, 0, 0));
    EXPECT_TRUE(isColour(colourAt(*picture, 0.05, 0.1), 0, 0, 255));
    EXPECT_TRUE(isColour(colourAt(*picture, 0.95, 0.9), 0, 0, 255));
}

// Pure red stored with one YUV matrix or the other, read as a player reads it: by the matrix the
// stream names, else BT.709 for HD and BT.601 below. Read with the other matrix, red comes out
// 20 to 25 levels off in one channel.
TEST(RecordingFrameReader, ColoursAreReadWithTheMatrixThePlayerUses)
{
    ORVANE_NEEDS_COMMANDS("ffmpeg");
    const fs::path folder = scratchFolder("frame-reader-colour");
    struct Source {
        const char* name;
        const char* size;
        const char* matrix;  // the one the red is stored with
        const char* flag;    // what the stream says, if anything
    };
    const Source sources[] = {
        {"hd.mp4", "1280x720", "bt709", ""},
        {"hd-named-601.mp4", "1280x720", "bt601", "-colorspace smpte170m"},
        {"sd.mp4", "640x360", "bt601", ""},
        {"sd-named-709.mp4", "640x360", "bt709", "-colorspace bt709"},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        const fs::path file = folder / source.name;
        ASSERT_TRUE(ffmpeg(std::string("-f lavfi -i color=c=red:s=") + source.size + ":r=30:d=0.5 -vf format=rgb24,scale=out_color_matrix=" +
                           source.matrix + ":out_range=tv,format=yuv420p -c:v libx264 -qp 0 -pix_fmt yuv420p " + source.flag + " \"" +
                           file.string() + "\""));
        auto reader = RecordingFrameReader::open(file);
        ASSERT_TRUE(reader) << reader.error().message;
        for (int round = 0; round < 2; ++round) { // the second through the scaler kept from the first
            auto picture = reader->frameAt(0.1 + 0.2 * round, QSize(640, 640));
            ASSERT_TRUE(picture) << picture.error().message;
            const QColor colour = colourAt(*picture, 0.5, 0.5);
            EXPECT_TRUE(isColour(colour, 255, 0, 0, 10)) << colour.red() << "," << colour.green() << "," << colour.blue();
        }
    }
}

TEST(RecordingFrameReader, DamagedShortOrPictureLessFilesKeepTheLastGoodPictureOrSaySo)
{
    ORVANE_NEEDS_COMMANDS("ffmpeg");
    const fs::path folder = scratchFolder("frame-reader-bad");
    // A transport stream cut in the middle: the pictures before the cut still decode.
    const fs::path cut = folder / "cut.ts";
    ASSERT_TRUE(ffmpeg(std::string(kTwoColourPicture) + "-c:v libx264 -pix_fmt yuv420p \"" + cut.string() + "\""));
    fs::resize_file(cut, fs::file_size(cut) * 2 / 5);
    auto reader = RecordingFrameReader::open(cut);
    ASSERT_TRUE(reader) << reader.error().message;
    auto beyond = reader->frameAt(1.8, QSize(320, 320));
    ASSERT_TRUE(beyond) << beyond.error().message;
    EXPECT_TRUE(isColour(colourAt(*beyond, 0.2, 0.5), 255, 0, 0));

    // Asking past the end of a whole file gives its last picture.
    const fs::path whole = folder / "whole.mp4";
    ASSERT_TRUE(ffmpeg(std::string(kTwoColourPicture) + "-c:v libx264 -pix_fmt yuv420p \"" + whole.string() + "\""));
    auto wholeReader = RecordingFrameReader::open(whole);
    ASSERT_TRUE(wholeReader);
    auto past = wholeReader->frameAt(60.0, QSize(320, 320));
    ASSERT_TRUE(past);
    EXPECT_TRUE(isColour(colourAt(*past, 0.5, 0.5), 0, 128, 0));

    const fs::path sound = folder / "sound.m4a";
    ASSERT_TRUE(ffmpeg("-f lavfi -i sine=d=1 \"" + sound.string() + "\""));
    const auto none = RecordingFrameReader::open(sound);
    ASSERT_FALSE(none);
    EXPECT_NE(none.error().message.find("video stream"), std::string::npos) << none.error().message;
}

// What reached the handler installed before the audio layer's filter.
QStringList passedOn;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    passedOn << message;
}

TEST(AudioLayerMessages, AMissingSoundServerIsNotSaidOnStandardErrorAndTheRestIs)
{
    const QtMessageHandler before = qInstallMessageHandler(recordMessage);
    quietenMissingSoundServer();
    qWarning("PulseAudioService: pa_context_connect() failed");
    qWarning("QFont: something else entirely");
    qInstallMessageHandler(before);
    EXPECT_EQ(passedOn, QStringList{QStringLiteral("QFont: something else entirely")});
}

TEST(SoundLevels, AToneReadsItsLevelAndSilenceReadsNothing)
{
    ORVANE_NEEDS_COMMANDS("ffmpeg");
    const fs::path folder = scratchFolder("sound-levels");
    // One second of a sine at -18 dBFS RMS (peak 0.178; the source's own peak is 1/8), then one second of silence; the second
    // track is the other microphone, silent first and then speaking.
    const fs::path file = folder / "two-mics.mka";
    ASSERT_TRUE(ffmpeg("-f lavfi -i \"sine=f=440:r=48000:d=2,volume='1.4243*lt(t,1)':eval=frame\" "
                       "-f lavfi -i \"sine=f=660:r=48000:d=2,volume='1.4243*gte(t,1)':eval=frame\" "
                       "-map 0 -map 1 -c:a pcm_s16le \"" + file.string() + "\""));
    const auto levels = readSoundLevels(file);
    ASSERT_TRUE(levels) << levels.error().message;
    ASSERT_EQ(levels->size(), 2u);
    const SoundLevels& first = (*levels)[0];
    EXPECT_NEAR(first.durationSeconds(), 2.0, 0.05);
    const double reference = std::pow(10.0, -18.0 / 20.0);
    EXPECT_NEAR(first.rmsBetween(0.2, 0.8), reference, reference * 0.03);
    EXPECT_LT(first.rmsBetween(1.2, 1.8), 1e-4);
    EXPECT_NEAR(first.peakBetween(0.0, 2.0), reference, reference * 0.05);
    EXPECT_NEAR((*levels)[1].rmsBetween(1.2, 1.8), reference, reference * 0.03);
    EXPECT_EQ(first.rmsBetween(5.0, 6.0), 0.0);

    const fs::path silentFilm = folder / "picture.mp4";
    ASSERT_TRUE(ffmpeg("-f lavfi -i color=s=64x64:d=1 -c:v libx264 \"" + silentFilm.string() + "\""));
    EXPECT_FALSE(readSoundLevels(silentFilm));
}

TEST(MonitorFraming, SpeakersGetCloseShotsAndTheWideCameraTheRoom)
{
    struct Case {
        std::int64_t camera;
        double aspect;
        GeometryRect expected;
    };
    const Case cases[] = {
        {4, 16.0 / 9.0, {0, 0, 1920, 1080}},
        {4, 1.0, {420, 0, 1080, 1080}},
        {1, 16.0 / 9.0, {172.8, 270, 960, 540}},
        {2, 16.0 / 9.0, {787.2, 270, 960, 540}},
        {3, 16.0 / 9.0, {480, 270, 960, 540}},
        // A monitor taller than the close shot's share: the whole height, still on the speaker.
        {2, 0.5, {997.2, 0, 540, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.camera << " at " << c.aspect);
        const GeometryRect cut = monitorSourceRect(1920, 1080, c.aspect, c.camera);
        EXPECT_NEAR(cut.x, c.expected.x, 0.01);
        EXPECT_NEAR(cut.y, c.expected.y, 0.01);
        EXPECT_NEAR(cut.width, c.expected.width, 0.01);
        EXPECT_NEAR(cut.height, c.expected.height, 0.01);
    }
}

} // namespace
} // namespace orvane
