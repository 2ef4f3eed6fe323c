#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

// A recording cut short whose index still describes the whole of it is analysed for what decodes,
// and the run says so.
TEST(MediaFacts, ARecordingCutShortIsAnalysedForWhatDecodes)
{
    if (!commandAvailable("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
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

} // namespace
} // namespace orvane::tessaly::test
