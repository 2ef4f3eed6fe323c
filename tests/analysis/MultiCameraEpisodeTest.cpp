#include "PlanReader.h"
#include "ShellCommand.h"
#include "ToolRun.h"
#include "TrueTurns.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvane::tessaly::test {
namespace {

namespace fs = std::filesystem;
using testsupport::quoted;

using Rgb = std::array<double, 3>;

Rgb colourNamed(const std::string& text)
{
    const unsigned long value = std::stoul(text.substr(1), nullptr, 16);
    return {static_cast<double>((value >> 16) & 0xff), static_cast<double>((value >> 8) & 0xff), static_cast<double>(value & 0xff)};
}

double distance(const Rgb& a, const Rgb& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The mean colour of a patch in the middle of the clip's frame at `seconds`.
Rgb frameColour(const std::string& clip, double seconds, const std::string& scratch)
{
    const std::string patch = scratch + "/patch.rgb";
    char at[32];
    std::snprintf(at, sizeof at, "%.3f", seconds);
    const std::string command = "ffmpeg -nostdin -v error -y -ss " + std::string(at) + " -i " + quoted(clip) +
                                " -frames:v 1 -vf crop=64:64:508:700 -f rawvideo -pix_fmt rgb24 " + quoted(patch);
    if (testsupport::shell(command) != 0) return {-1, -1, -1};
    std::ifstream in(patch, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    Rgb sum{0, 0, 0};
    const std::size_t pixels = bytes.size() / 3;
    for (std::size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c) sum[c] += static_cast<unsigned char>(bytes[3 * i + c]);
    for (auto& channel : sum) channel /= std::max<std::size_t>(pixels, 1);
    return sum;
}

// The whole way for an episode of three camera files: the studio has the analysis tool line them
// up and tell whose camera is whose, and the vertical clip of the first highlight shows, in each
// speaker's turn, that speaker's own close-up file, or the wide shot while that close-up has
// stopped (each file's picture has a colour of its own).
TEST(MultiCameraEpisode, TheStudiosVerticalClipShowsEachSpeakersOwnCloseUp)
{
    const AngleSet set = angleSet("tune-close-ups");
    ORVANE_ASSERT_READY(set.readiness);
    const auto truth = nlohmann::json::parse(readFile(set.truth())).at("files");
    const std::string out = scratchDir("multi-camera-episode");
    // The studio keeps its project beside the first file: the set is linked into a folder of this
    // run's own, so every run analyses afresh and the shared set stays as it was made.
    const auto file = [&](std::size_t i) {
        const std::string name = truth[i].at("name");
        if (!fs::exists(out + "/" + name)) fs::create_symlink(fs::absolute(set.file(name)), out + "/" + name);
        return out + "/" + name;
    };
    std::string command = "cd " + quoted(out) + " && TESSALY_CLI=" + quoted(ORVANE_BINARY_DIR "/bin/tessaly") +
                          " XDG_CACHE_HOME=" + quoted(out + "/cache") + " QT_QPA_PLATFORM=offscreen " +
                          quoted(ORVANE_BINARY_DIR "/bin/orvane") + " --import " + quoted(file(0));
    for (std::size_t i = 1; i < truth.size(); ++i) command += " --angle " + quoted(file(i));
    command += " --captions off --export-vertical " + quoted(out + "/clip.mp4") + " > " + quoted(out + "/studio.log") + " 2>&1";
    ASSERT_EQ(testsupport::shell(command), 0) << readFile(out + "/studio.log");

    std::string planPath;
    for (const auto& entry : fs::recursive_directory_iterator(out + "/cache"))
        if (entry.path().filename() == "plan.json") planPath = entry.path().string();
    ASSERT_FALSE(planPath.empty());
    const auto plan = readAnalysisPlan(readFile(planPath));
    ASSERT_TRUE(plan.ok()) << plan.error().message;
    ASSERT_FALSE(plan->clips.empty());
    const auto& hook = *std::min_element(plan->clips.begin(), plan->clips.end(),
                                         [](const auto& a, const auto& b) { return a.rank < b.rank; });

    const auto crosstalk = trueCrosstalk(set.file("source.truth.json"));
    int checked = 0;
    for (const auto& turn : trueTurns(set.file("source.truth.json"))) {
        const double middle = 0.5 * (turn.start + turn.end);
        if (turn.end - turn.start < 1.5 || middle < hook.start + 0.5 || middle > hook.end - 0.5) continue;
        if (std::any_of(crosstalk.begin(), crosstalk.end(), [&](const auto& c) { return c.first <= middle && middle < c.second; }))
            continue;
        const auto own = std::find_if(truth.begin(), truth.end(), [&](const auto& file) {
            return file.contains("shows") && file.at("shows") == turn.speaker;
        });
        ASSERT_NE(own, truth.end()) << "speaker " << turn.speaker << " has a close-up";
        // While the speaker's close-up has stopped (or not yet started) the wide shot shows them.
        const auto& source = plan->sources[static_cast<std::size_t>(own - truth.begin())];
        const double from = source.clock.offsetSeconds;
        const double until = source.clock.episodeTime(source.durationSeconds);
        if (std::abs(middle - from) < 0.5 || std::abs(middle - until) < 0.5) continue;
        const auto& shown = middle > from && middle < until ? *own : truth[0];
        const Rgb seen = frameColour(out + "/clip.mp4", middle - hook.start, out);
        const Rgb wanted = colourNamed(shown.at("colour"));
        for (const auto& file : truth) {
            if (!file.contains("colour") || &file == &shown) continue;
            EXPECT_LT(distance(seen, wanted), distance(seen, colourNamed(file.at("colour"))))
                << "speaker " << turn.speaker << " at " << middle << " s shows " << file.at("name") << ", not " << shown.at("name");
        }
        EXPECT_LT(distance(seen, wanted), 30.0) << "at " << middle << " s";
        ++checked;
    }
    std::printf("%d turns of the clip %.1f-%.1f s checked\n", checked, hook.start, hook.end);
    EXPECT_GE(checked, 2);
}

} // namespace
} // namespace orvane::tessaly::test
