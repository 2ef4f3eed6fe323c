/*
 * Checks two helpers by what they leave on disk. makeOnce(target, maker) runs the maker on a
 * temporary path, and an empty returned string means success. FixtureSet makes named files from a
 * tool and an argument builder, reuses a file whose recipe is unchanged, and reports through
 * readiness(). The first test forks three processes to race on one target and uses a log of maker
 * runs to show that the maker ran only once.
 */
#include "FixtureSet.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace orvane::testsupport {
namespace {

namespace fs = std::filesystem;

// Reads the file's raw bytes. A missing file gives an empty string, because the failed stream
// yields no characters.
std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Three processes that want the same file at once: it is made by one of them, and each sees it whole.
TEST(MakeOnce, ProcessesStartedTogetherMakeTheTargetOnceAndEachSeesItWhole)
{
    const fs::path folder = scratchFolder("make-once");
    const fs::path target = folder / "clip.txt";
    const fs::path makers = folder / "makers.log";
    const auto makeSlowly = [&] {
        return makeOnce(target, [&](const fs::path& temporary) {
            // Each run of the maker appends its process id as one line, so the log's line count is
            // the number of makers that ran.
            std::ofstream(makers, std::ios::app) << ::getpid() << "\n";
            // The maker writes "half", waits 300 ms and then completes the text. A process that
            // read the target during that wait would see "half" and fail.
            std::ofstream(temporary) << "half";
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::ofstream(temporary, std::ios::app) << " and whole";
            return std::string();
        });
    };
    std::vector<pid_t> children;
    for (int i = 0; i < 3; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(makeSlowly().empty() && contents(target) == "half and whole" ? 0 : 1);
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string made = contents(makers);
    EXPECT_EQ(std::count(made.begin(), made.end(), '\n'), 1) << made;
    EXPECT_EQ(contents(target), "half and whole");
}

TEST(MakeOnce, AFailedMakeLeavesNothingInPlaceAndIsTriedAgain)
{
    const fs::path folder = scratchFolder("make-once-failed");
    const fs::path target = folder / "clip.mp4";
    const std::string failure = makeOnce(target, [](const fs::path& temporary) {
        std::ofstream(temporary) << "half";
        return std::string("the tool stopped");
    });
    EXPECT_EQ(failure, "the tool stopped");
    // After a failed make, the target must be absent and the folder may hold only .lock files.
    EXPECT_FALSE(fs::exists(target));
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().extension(), ".lock") << "left behind: " << entry.path();

    // A maker that reports success but writes nothing still gets a non-empty result, and no target
    // appears.
    EXPECT_NE(makeOnce(target, [](const fs::path&) { return std::string(); }), "") << "nothing was written";
    EXPECT_FALSE(fs::exists(target));

    EXPECT_EQ(makeOnce(target, [](const fs::path& temporary) {
                  std::ofstream(temporary) << "whole";
                  return std::string();
              }),
              "");
    EXPECT_EQ(contents(target), "whole");
}

// A shell command writing `text` to the output, run as the `sh` tool.
std::function<std::string(const std::string&)> writes(const std::string& text)
{
    // The text goes into printf's single-quoted format as it is, and `output` is the path the set
    // passes in.
    return [text](const std::string& output) { return "-c \"printf '" + text + "' > " + output + "\""; };
}

// Files are reused by recipe: the same one finds the file made before, a changed one (also a change
// in a file it is made from) is made anew, beside the old.
TEST(FixtureSet, TheSameRecipeReusesItsFileAndAChangedOneMakesAnother)
{
    // Unique to this run, so that the first set really makes its files.
    const std::string run = std::to_string(::getpid()) + "-" +
                            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    FixtureSet first;
    first.command("words.txt", "sh", writes("first " + run));
    // copy.txt's arguments hold words.txt's path, so a change to words.txt's recipe also changes
    // copy.txt's recipe and its path.
    first.command("copy.txt", "sh", [&](const std::string& output) {
        return "-c \"cp '" + first.path("words.txt").string() + "' " + output + "\"";
    });
    ASSERT_TRUE(first.readiness().ready()) << first.readiness().failure << first.readiness().missing;
    EXPECT_EQ(contents(first.path("copy.txt")), "first " + run);
    EXPECT_EQ(first.path("words.txt").filename(), "words.txt");

    // Marked, so a remake would show.
    std::ofstream(first.path("words.txt"), std::ios::app) << " (kept)";
    FixtureSet again;
    again.command("words.txt", "sh", writes("first " + run));
    // With the same recipe, the new set resolves to the very file made before. The appended mark
    // shows that the file was not made again.
    EXPECT_EQ(again.path("words.txt"), first.path("words.txt"));
    EXPECT_EQ(contents(again.path("words.txt")), "first " + run + " (kept)");

    FixtureSet changed;
    changed.command("words.txt", "sh", writes("second " + run));
    changed.command("copy.txt", "sh", [&](const std::string& output) {
        return "-c \"cp '" + changed.path("words.txt").string() + "' " + output + "\"";
    });
    ASSERT_TRUE(changed.readiness().ready());
    EXPECT_NE(changed.path("words.txt"), first.path("words.txt"));
    EXPECT_NE(changed.path("copy.txt"), first.path("copy.txt"));
    EXPECT_EQ(contents(changed.path("copy.txt")), "second " + run);

    // Each path's parent folder is removed, along with the files that the first and changed sets
    // made.
    for (const FixtureSet* set : {&first, &changed})
        for (const char* name : {"words.txt", "copy.txt"})
            fs::remove_all(set->path(name).parent_path());
}

// A missing tool or a failing step leaves the set not ready, and nothing after it is made.
TEST(FixtureSet, AMissingToolOrAFailedStepStopsTheSet)
{
    FixtureSet missing;
    // The absent tool is reported under `missing` rather than `failure`, and b.txt, which comes
    // after it, is never made.
    missing.command("a.txt", "orvane-no-such-tool", writes("a"));
    missing.command("b.txt", "sh", writes("b"));
    EXPECT_NE(missing.readiness().missing.find("orvane-no-such-tool is not installed"), std::string::npos);
    EXPECT_TRUE(missing.readiness().failure.empty());
    EXPECT_FALSE(fs::exists(missing.path("b.txt")));

    FixtureSet failing;
    // A step that exits with status 3 gives a failure naming its file and leaves no partial file
    // behind. The set then stops before after.txt.
    failing.command("broken.txt", "sh", [](const std::string&) { return "-c 'exit 3'"; });
    failing.command("after.txt", "sh", writes("after"));
    EXPECT_NE(failing.readiness().failure.find("making broken.txt failed"), std::string::npos)
        << failing.readiness().failure;
    EXPECT_FALSE(fs::exists(failing.path("broken.txt")));
    EXPECT_FALSE(fs::exists(failing.path("after.txt")));
}

} // namespace
} // namespace orvane::testsupport
