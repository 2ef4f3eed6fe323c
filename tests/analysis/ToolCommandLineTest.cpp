#include "ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orvane::tessaly::test {
namespace {

namespace fs = std::filesystem;

TEST(ToolCommandLine, HelpAndVersionSucceed)
{
    const auto help = runTool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.standardOutput.find("tessaly analyze VIDEO"), std::string::npos);
    const auto version = runTool({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.standardOutput.rfind("tessaly ", 0), 0u);
}

// Every failure ends the run with a non-zero status, one "tessaly: ..." line naming the problem,
// and no plan.json in the output folder.
TEST(ToolCommandLine, FailuresExitNonZeroWithOneClearLine)
{
    const std::string dir = scratchDir("cli-errors");
    const std::string notAVideo = dir + "/notes.mp4";
    std::ofstream(notAVideo) << "not a video at all";
    const std::string aFile = dir + "/plain-file";
    std::ofstream(aFile) << "x";
    std::string silentVideo;
    if (commandAvailable("ffmpeg")) {
        silentVideo = dir + "/silent.mp4";
        const std::string make = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i color=c=blue:s=64x64:r=10:d=1 "
                                 "-c:v mpeg4 '" + silentVideo + "'";
        ASSERT_EQ(std::system(make.c_str()), 0);
    }

    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* mentions;
    };
    std::vector<Case> cases = {
        {"no command", {}, 2, "missing command"},
        {"unknown option", {"analyze", notAVideo, "--frobnicate"}, 2, "--frobnicate"},
        {"bad --top", {"analyze", notAVideo, "--out", dir + "/o1", "--top", "zero"}, 2, "--top"},
        {"missing file", {"analyze", dir + "/missing.mov", "--out", dir + "/o2"}, 3, "no such file"},
        {"not a media file", {"analyze", notAVideo, "--out", dir + "/o3"}, 3, "notes.mp4"},
        {"output folder under a file", {"analyze", notAVideo, "--out", aFile + "/out"}, 4, "output folder"},
    };
    if (!silentVideo.empty()) cases.push_back({"video without audio", {"analyze", silentVideo, "--out", dir + "/o4"}, 3, "no audio"});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.standardError;
        const auto lines = run.errorLines();
        ASSERT_EQ(lines.size(), 1u) << run.standardError;
        EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
    }
    for (const char* out : {"/o1", "/o2", "/o3", "/o4"}) EXPECT_FALSE(fs::exists(dir + out + "/plan.json")) << out;
    fs::remove_all(dir);
}

} // namespace
} // namespace orvane::tessaly::test
