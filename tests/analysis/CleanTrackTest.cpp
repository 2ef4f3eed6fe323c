#include "Progress.h"
#include "ToolRun.h"
#include "VoiceCleanup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stop_token>
#include <thread>

namespace orvane::tessaly::test {
namespace {

namespace fs = std::filesystem;

struct Loudness {
    double integratedLufs = 0.0;
    double truePeakDb = 0.0;
};

// Integrated loudness and true peak of a file as FFmpeg's EBU R128 meter reports them.
Loudness measureLoudness(const std::string& path)
{
    const std::string log = path + ".r128.txt";
    shell("ffmpeg -hide_banner -nostats -i " + quoted(path) + " -af ebur128=peak=true -f null - 2>" + quoted(log));
    Loudness result;
    std::istringstream in(readFile(log));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "I:") fields >> result.integratedLufs;
        if (key == "Peak:") fields >> result.truePeakDb;
    }
    fs::remove(log);
    return result;
}

// The longest run of samples exactly zero between the first and last clearly audible sample.
std::size_t longestZeroRunInsideSpeech(const std::string& wavPath)
{
    const std::string bytes = readFile(wavPath);
    std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    std::size_t first = samples.size();
    std::size_t last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::abs(samples[i]) > 1000) {
            first = std::min(first, i);
            last = i;
        }
    std::size_t longest = 0;
    std::size_t run = 0;
    for (std::size_t i = first; i <= last && i < samples.size(); ++i) {
        run = samples[i] == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Twenty seconds of a tuning episode's mixed voices (with 10 dB of room noise) set to `lufs`,
// as 32-bit float so a hot source is not clipped on the way in.
std::string voicesAt(const Episode& episode, double lufs, const std::string& dir)
{
    const std::string excerpt = dir + "/excerpt.wav";
    if (!fs::exists(excerpt))
        shell("ffmpeg -hide_banner -loglevel error -y -i " + quoted(episode.video("mixed")) + " -t 20 -ac 1 -c:a pcm_f32le " + quoted(excerpt));
    const double gain = lufs - measureLoudness(excerpt).integratedLufs;
    const std::string out = dir + "/at" + std::to_string(static_cast<int>(lufs)) + ".wav";
    shell("ffmpeg -hide_banner -loglevel error -y -i " + quoted(excerpt) + " -af volume=" + std::to_string(gain) +
          "dB -c:a pcm_f32le " + quoted(out));
    return out;
}

TEST(CleanTrack, QuietAndHotSourcesComeOutAtPodcastLoudnessWithARoomNotSilence)
{
    const Episode episode = tuningEpisode("tune-noisy");
    ORVANE_ASSERT_READY(episode.readiness);
    const std::string dir = scratchDir("clean-track");
    for (const double source : {-45.0, -8.0}) {
        SCOPED_TRACE(source);
        const std::string wav = dir + "/clean.wav";
        Progress silent(nullptr);
        const auto result = cleanVoice(voicesAt(episode, source, dir), wav, silent);
        ASSERT_TRUE(result.ok()) << result.error().message;
        const Loudness written = measureLoudness(wav);
        EXPECT_NEAR(written.integratedLufs, -16.0, 0.5);
        EXPECT_LE(written.truePeakDb, -1.0);
        EXPECT_LE(longestZeroRunInsideSpeech(wav), 48000u / 20u) << "over 50 ms of digital silence";
        // The figures in the plan are those of the written track.
        EXPECT_NEAR(result->loudnessLufs, written.integratedLufs, 0.3);
        EXPECT_GT(result->noiseFloorAfterDb, -90.0);
        EXPECT_GT(result->snrGainDb, 3.0);
        EXPECT_LT(result->snrGainDb, 30.0);
    }
    fs::remove_all(dir);
}

// What the analysis does with recordings that are not a conversation: a valid plan, and a line
// on standard error saying what was found.
TEST(CleanTrack, OddRecordingsGiveAValidPlanAndSayWhatWasFound)
{
    const Episode episode = tuningEpisode("tune-noisy");
    ORVANE_ASSERT_READY(episode.readiness);
    const std::string dir = scratchDir("odd-recordings");
    const std::string noise = dir + "/noise.mp4";
    ASSERT_EQ(shell("ffmpeg -hide_banner -loglevel error -y -f lavfi -i anoisesrc=d=20:c=pink:a=0.05:seed=1 -c:a aac " + quoted(noise)), 0);
    const std::string oneVoice = dir + "/one-voice.wav";
    ASSERT_EQ(shell("espeak-ng -v en-us+m2 -s 160 -w " + quoted(oneVoice) +
                    " 'We started the show with two microphones. One of them died halfway through the first season, "
                    "and nobody noticed until the edit.'"), 0);
    // One voice on the first microphone; the second only hums.
    const std::string deadMic = dir + "/dead-mic.mp4";
    ASSERT_EQ(shell("ffmpeg -hide_banner -loglevel error -y -i " + quoted(oneVoice) +
                    " -f lavfi -i sine=frequency=50:duration=12 -filter_complex [1:a]volume=-30dB[hum] -map 0:a -map [hum] "
                    "-c:a aac -shortest " + quoted(deadMic)), 0);
    const std::string faint = dir + "/faint.wav";
    ASSERT_EQ(shell("ffmpeg -hide_banner -loglevel error -y -i " + quoted(voicesAt(episode, -20.0, dir)) +
                    " -af volume=-57dB -c:a pcm_f32le " + quoted(faint)), 0);

    struct Case {
        const char* name;
        std::string video;
        std::int64_t speakers;
        std::vector<const char*> says;
    };
    const std::vector<Case> cases = {
        {"noise only", noise, 0, {"no speech"}},
        {"one voice, the other microphone dead", deadMic, 1, {"one speaker", "1 of 2 microphone tracks carry no voice"}},
        {"a source at -77 LUFS", faint, -1, {"too quiet"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = dir + "/out-" + std::to_string(&c - cases.data());
        const auto run = runTool({"analyze", c.video, "--out", out, "--threads", "1"});
        ASSERT_EQ(run.exitCode, 0) << run.standardError;
        for (const char* text : c.says) EXPECT_NE(run.standardError.find(text), std::string::npos) << run.standardError;
        const auto plan = nlohmann::json::parse(readFile(out + "/plan.json"));
        if (c.speakers >= 0) {
            EXPECT_EQ(plan["diarization"]["speaker_count"], c.speakers);
        }
        if (c.speakers == 0) {
            EXPECT_TRUE(plan["clips"].empty());
            EXPECT_EQ(plan["diarization"]["segments"].size(), 1u);
        }
        if (c.speakers < 0) {
            EXPECT_LT(measureLoudness(out + "/clean.wav").integratedLufs, -65.0) << "left as it is";
        }
    }
    fs::remove_all(dir);
}

// A stop asked for while the track is being written (a later stage of the analysis failed) ends the
// work there, with an error, instead of after every pass over the recording.
TEST(CleanTrack, AStopEndsTheWorkPartWayThroughTheTrack)
{
    ORVANE_NEEDS_COMMANDS("ffmpeg");
    const std::string dir = scratchDir("clean-stop");
    const std::string source = dir + "/noise.wav";
    constexpr double kSeconds = 60.0;
    ASSERT_EQ(shell("ffmpeg -hide_banner -loglevel error -y -f lavfi -i anoisesrc=d=60:c=pink:a=0.1:seed=3 " + quoted(source)), 0);
    const std::string wav = dir + "/clean.wav";
    const std::uintmax_t fullBytes = 44 + static_cast<std::uintmax_t>(kSeconds * 48000 * 2);

    std::stop_source stop;
    std::jthread watcher([&](std::stop_token ended) {
        // The first second written: the measuring pass is over and the writing one under way.
        while (!ended.stop_requested()) {
            std::error_code error;
            if (fs::file_size(wav, error) > 44 + 48000 * 2 && !error) {
                stop.request_stop();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    Progress silent(nullptr);
    const auto result = cleanVoice(source, wav, silent, stop.get_token());
    watcher.request_stop();
    watcher.join();
    ASSERT_TRUE(stop.stop_requested()) << "the track was never seen being written";
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().message.find("stopped"), std::string::npos) << result.error().message;
    std::error_code error;
    EXPECT_LT(fs::file_size(wav, error), fullBytes) << "the whole track was written before the stop was seen";
    fs::remove_all(dir);
}

} // namespace
} // namespace orvane::tessaly::test
