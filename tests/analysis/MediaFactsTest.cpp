#include "AudioDecoder.h"
#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace orvane::tessaly::test {
namespace {

namespace fs = std::filesystem;

std::string makeVideo(const std::string& path, int seconds, const std::string& extra = {})
{
    const std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i color=c=blue:s=64x36:r=10:d=" +
        std::to_string(seconds) + " -f lavfi -i sine=frequency=300:duration=" + std::to_string(seconds) +
        " -c:v libx264 -preset ultrafast -c:a aac " + extra + " " + quoted(path);
    EXPECT_EQ(shell(command), 0) << command;
    return path;
}

// Writes a rotation into the video track's header matrix, as a phone does (the FFmpeg command
// line of this system has no option for it).
void setRotation(const std::string& path, int degrees)
{
    std::string bytes = readFile(path);
    const double radians = degrees * M_PI / 180.0;
    const auto fixed = [](double value) { return static_cast<std::int32_t>(std::lround(value * 65536.0)); };
    const std::int32_t matrix[9] = {fixed(std::cos(radians)), fixed(std::sin(radians)), 0,
                                    fixed(-std::sin(radians)), fixed(std::cos(radians)), 0, 0, 0, 1 << 30};
    bool patched = false;
    for (auto at = bytes.find("tkhd"); at != std::string::npos; at = bytes.find("tkhd", at + 4)) {
        const std::size_t matrixAt = at + (bytes[at + 4] == 1 ? 56 : 44);
        if (bytes.compare(matrixAt + 36, 4, std::string(4, '\0')) == 0) continue; // the audio track has no width
        for (int i = 0; i < 9; ++i)
            for (int b = 0; b < 4; ++b)
                bytes[matrixAt + 4 * i + b] = static_cast<char>(static_cast<std::uint32_t>(matrix[i]) >> (24 - 8 * b));
        patched = true;
    }
    ASSERT_TRUE(patched) << path;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(MediaFacts, SizeIsTheDisplayedOneWhateverTheRotation)
{
    ORVANE_NEEDS_COMMANDS("ffmpeg");
    const std::string dir = scratchDir("media-rotation");
    struct Case {
        int degrees;
        std::int64_t width;
        std::int64_t height;
    };
    for (const Case c : {Case{0, 64, 36}, Case{90, 36, 64}, Case{180, 64, 36}, Case{270, 36, 64}}) {
        SCOPED_TRACE(c.degrees);
        const std::string video = makeVideo(dir + "/turned" + std::to_string(c.degrees) + ".mp4", 1);
        setRotation(video, c.degrees);
        Progress silent(nullptr);
        const auto decoded = decodeAudio(video, silent);
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        EXPECT_EQ(decoded->media.width, c.width);
        EXPECT_EQ(decoded->media.height, c.height);
    }
    fs::remove_all(dir);
}

// A recording cut short whose index still describes the whole of it is analysed for what decodes,
// and the run says so.
TEST(MediaFacts, ARecordingCutShortIsAnalysedForWhatDecodes)
{
    ORVANE_NEEDS_COMMANDS("ffmpeg");
    const std::string dir = scratchDir("media-truncated");
    const std::string whole = makeVideo(dir + "/whole.mp4", 40, "-movflags +faststart"); // index first
    const std::string bytes = readFile(whole);
    const std::string video = dir + "/cut.mp4";
    std::ofstream(video, std::ios::binary) << bytes.substr(0, bytes.size() / 4);

    const std::string out = dir + "/out";
    const auto run = runTool({"analyze", video, "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    const double duration = nlohmann::json::parse(readFile(out + "/plan.json"))["media"]["duration_s"];
    EXPECT_GT(duration, 3.0);
    EXPECT_LT(duration, 20.0);
    EXPECT_NE(run.standardError.find("cut short"), std::string::npos) << run.standardError;

    // The whole file claims no more than it holds.
    const auto wholeRun = runTool({"analyze", whole, "--out", dir + "/whole-out"});
    ASSERT_EQ(wholeRun.exitCode, 0) << wholeRun.standardError;
    EXPECT_EQ(wholeRun.standardError.find("cut short"), std::string::npos) << wholeRun.standardError;
    fs::remove_all(dir);
}

// A recording whose sound starts after its picture (as camera and screen recorders write them): the
// clean track still starts at the recording's time zero, silent up to the sound, so it plays and
// exports in step with the picture.
TEST(MediaFacts, TheCleanTrackStartsWithTheRecordingWhenItsSoundStartsLate)
{
    ORVANE_NEEDS_COMMANDS("ffmpeg");
    const std::string dir = scratchDir("media-late-sound");
    const std::string picture = dir + "/picture.mp4";
    const std::string sound = dir + "/sound.m4a";
    const std::string video = dir + "/late.mp4";
    for (const std::string& command :
         {"ffmpeg -hide_banner -loglevel error -y -f lavfi -i color=c=blue:s=64x36:r=10:d=8 -c:v libx264 -preset ultrafast " +
              quoted(picture),
          "ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=frequency=300:duration=6 -c:a aac " + quoted(sound),
          "ffmpeg -hide_banner -loglevel error -y -i " + quoted(picture) + " -itsoffset 2 -i " + quoted(sound) +
              " -map 0:v -map 1:a -c copy " + quoted(video)})
        ASSERT_EQ(shell(command), 0) << command;

    const std::string out = dir + "/out";
    const auto run = runTool({"analyze", video, "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    // 48 kHz mono 16-bit after a 44-byte header.
    const std::string clean = readFile(out + "/clean.wav");
    ASSERT_GT(clean.size(), 44u);
    const double seconds = static_cast<double>(clean.size() - 44) / (48000.0 * 2.0);
    EXPECT_NEAR(seconds, 8.0, 0.1);
    // Silence before the sound, sound after it.
    const auto sampleAt = [&](double t) {
        const std::size_t at = 44 + 2 * static_cast<std::size_t>(t * 48000.0);
        return static_cast<std::int16_t>(static_cast<unsigned char>(clean[at]) | (static_cast<unsigned char>(clean[at + 1]) << 8));
    };
    double early = 0.0;
    double late = 0.0;
    for (int i = 0; i < 4800; ++i) {
        early = std::max(early, std::abs(static_cast<double>(sampleAt(1.0 + i / 48000.0))));
        late = std::max(late, std::abs(static_cast<double>(sampleAt(4.0 + i / 48000.0))));
    }
    EXPECT_EQ(early, 0.0);
    EXPECT_GT(late, 1000.0);
    // The sound sets in where it does in the recording, 2 s in, within a video frame at 30 fps: the
    // player's "Studio Clean" source and the export both take the track's time as the picture's.
    std::size_t onset = 0;
    for (double t = 0.0; t < 7.0 && onset == 0; t += 1.0 / 48000.0)
        if (std::abs(static_cast<double>(sampleAt(t))) > 1000.0) onset = static_cast<std::size_t>(t * 48000.0);
    EXPECT_NEAR(static_cast<double>(onset) / 48000.0, 2.0, 1.0 / 30.0);
    // ...and the plan says so, which tells the studio this track needs no re-analysis.
    EXPECT_EQ(nlohmann::json::parse(readFile(out + "/plan.json"))["audio_cleanup"]["clean_wav_start_s"], 0.0);
    fs::remove_all(dir);
}

} // namespace
} // namespace orvane::tessaly::test
