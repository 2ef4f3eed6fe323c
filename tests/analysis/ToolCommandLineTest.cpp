#include "ToolRun.h"

#include "SpeechModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace orvane::tessaly::test {
namespace {

namespace fs = std::filesystem;

// Three seconds of a steady tone: decodes, cleans and transcribes to nothing in about a second.
std::string toneVideo(const std::string& path)
{
    const int status = shell("ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=frequency=300:duration=3 " + quoted(path));
    EXPECT_EQ(status, 0) << path;
    return path;
}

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
        {"--angle without a file", {"analyze", notAVideo, "--angle"}, 2, "--angle needs a file"},
        {"missing angle", {"analyze", notAVideo, "--angle", dir + "/gone.mp4", "--out", dir + "/o2"}, 3, "gone.mp4"},
        {"missing sound", {"analyze", notAVideo, "--sound", dir + "/gone.wav", "--out", dir + "/o2"}, 3, "gone.wav"},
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
    // A failed run leaves no folder behind that it made itself.
    for (const char* out : {"/o1", "/o2", "/o3", "/o4"}) EXPECT_FALSE(fs::exists(dir + out)) << out;
    fs::remove_all(dir);
}

// The output folder belongs to one run at a time, and a run that fails late leaves the plan and
// the clean track of an earlier run exactly as they were.
TEST(ToolCommandLine, OutputFolderIsLockedAndAFailedRunKeepsTheEarlierResults)
{
    ORVANE_NEEDS_COMMANDS("ffmpeg");
    const std::string dir = scratchDir("cli-output-folder");
    const std::string video = toneVideo(dir + "/tone.mp4");
    const std::string out = dir + "/out";
    fs::create_directories(out);
    std::ofstream(out + "/plan.json") << "earlier plan";
    std::ofstream(out + "/clean.wav") << "earlier track";
    auto expectEarlierResults = [&] {
        EXPECT_EQ(readFile(out + "/plan.json"), "earlier plan");
        EXPECT_EQ(readFile(out + "/clean.wav"), "earlier track");
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(out)) names.push_back(entry.path().filename().string());
        EXPECT_EQ(names.size(), 2u) << "left behind: " << testing::PrintToString(names);
    };

    {
        const FileLock otherRun(out + "/.tessaly.lock");
        const auto run = runTool({"analyze", video, "--out", out});
        EXPECT_EQ(run.exitCode, 4) << run.standardError;
        ASSERT_EQ(run.errorLines().size(), 1u) << run.standardError;
        EXPECT_NE(run.errorLines()[0].find(out), std::string::npos) << run.errorLines()[0];
        EXPECT_EQ(run.standardError.find("progress"), std::string::npos) << "a locked folder stops the run at once";
    }
    fs::remove(out + "/.tessaly.lock");
    expectEarlierResults();

    // A speech model that cannot be read fails the run after the clean track was made.
    const std::string model = dir + "/broken-model";
    fs::create_directories(model + "/en-us");
    for (const char* name : {"/en-us/mdef", "/en-us.lm.bin", "/cmudict-en-us.dict"}) std::ofstream(model + name) << "junk";
    const auto run = runTool({"analyze", video, "--out", out}, {"TESSALY_MODEL_DIR=" + model});
    EXPECT_EQ(run.exitCode, 5) << run.standardError;
    EXPECT_NE(run.standardError.find("progress 0.080 cleanup"), std::string::npos) << run.standardError;
    expectEarlierResults();
    fs::remove_all(dir);
}

// Folder and file names are taken literally everywhere, also by the speech recogniser, whose own
// option parser would expand "$(...)".
TEST(ToolCommandLine, NamesThatLookLikeShellVariablesAreJustNames)
{
    ORVANE_NEEDS_COMMANDS("ffmpeg");
    const std::string dir = scratchDir("cli-odd-names");
    const std::string video = toneVideo(dir + "/$(id).mp4");
    const std::string out = dir + "/$(HOME) out";
    const auto run = runTool({"analyze", video, "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    const auto plan = nlohmann::json::parse(readFile(out + "/plan.json"));
    EXPECT_EQ(plan["audio_cleanup"]["clean_wav"], fs::absolute(out + "/clean.wav").lexically_normal().string());
    EXPECT_TRUE(fs::exists(out + "/clean.wav"));
    fs::remove_all(dir);
}

// Installed as <prefix>/libexec/orvane/tessaly, the tool finds the model that pocketsphinx-en-us puts
// in <prefix>/share/pocketsphinx before any system-wide one.
TEST(ToolCommandLine, FindsTheSpeechModelUnderItsInstalledPrefix)
{
    const std::string prefix = scratchDir("installed-prefix");
    const std::string tool = prefix + "/libexec/orvane/tessaly";
    fs::create_directories(prefix + "/libexec/orvane");
    std::ofstream(tool) << "";
    const std::string model = prefix + "/share/pocketsphinx/model/en-us";
    fs::create_directories(model + "/en-us");
    for (const char* name : {"/en-us/mdef", "/en-us.lm.bin", "/cmudict-en-us.dict"}) std::ofstream(model + name) << "x";

    const char* set = std::getenv("TESSALY_MODEL_DIR");
    const std::string earlier = set ? set : "";
    unsetenv("TESSALY_MODEL_DIR");
    const auto found = findSpeechModel(tool);
    if (set) setenv("TESSALY_MODEL_DIR", earlier.c_str(), 1);
    ASSERT_TRUE(found) << found.error().message;
    EXPECT_EQ(fs::path(found->languageModel), fs::canonical(model) / "en-us.lm.bin");
    fs::remove_all(prefix);
}

} // namespace
} // namespace orvane::tessaly::test
