/*
 * Checks how locateCLI picks the tool: first the tessalyCli variable, then each resource folder,
 * then each PATH entry, and the first candidate that is an executable regular file wins. SetUp
 * builds a temporary tree with executable, non-executable, directory and empty candidates, and a
 * table of cases drives the search using paths relative to that root. toolCandidates is also
 * checked directly, including its fallback folders when PATH is unset. The last test checks that
 * fromProcess reads the real environment and the binary's location.
 */
#include "PipelineTestSupport.h"
#include "ToolLocator.h"

#include <gtest/gtest.h>

#include <map>

namespace orvane {
namespace {

namespace fs = std::filesystem;

// A folder of candidates: executable tools, a plain file and a directory, each under a name the
// cases below refer to.
class ToolLocatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test if the temporary folder could not be made, since every path below depends
        // on it.
        ASSERT_TRUE(temp.isValid());
        root = test::pathOf(temp);
        makeFile("resources/tessaly", true);
        makeFile("cli/tool", true);
        makeFile("cli/plain", false);
        fs::create_directories(root / "cli/dir");
        // pathA holds a non-executable copy and pathB an executable one, so the PATH cases can
        // show a skipped candidate.
        makeFile("pathA/tessaly", false);
        makeFile("pathB/tessaly", true);
        fs::create_directories(root / "empty");
    }

    void makeFile(const std::string& name, bool executable)
    {
        test::writeFile(root / name, "#!/bin/sh\nexit 0\n");
        // Replaces the mode bits completely: either read, write and execute for the owner, or read
        // and write only.
        fs::permissions(root / name, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    }

    QTemporaryDir temp;
    fs::path root;
};

struct LocatorCase {
    const char* name;
    // nullopt leaves the variable unset, while "" sets it to an empty string, which locateCLI must
    // also ignore.
    std::optional<std::string> tessalyCli;  // relative to the fixture's root; "" stays empty
    std::optional<std::string> path;        // ":"-separated, "@" stands for the fixture's root
    bool withResources = true;
    std::optional<std::string> expected;    // relative to the fixture's root
};

std::string expandRoot(std::string text, const fs::path& root)
{
    // Replaces every "@". For example, "@/empty:@/pathB" with root /tmp/r becomes
    // "/tmp/r/empty:/tmp/r/pathB".
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@'))
        text.replace(at, 1, root.string());
    return text;
}

TEST_F(ToolLocatorTest, FirstExecutableCandidateWinsInOrder)
{
    // Every case that has resources falls to resources/tessaly even though pathB has an executable
    // copy, which shows that resources come before PATH.
    const LocatorCase cases[] = {
        {"unset variable falls to resources", std::nullopt, "@/pathB", true, "resources/tessaly"},
        {"empty variable is ignored", "", "@/pathB", true, "resources/tessaly"},
        {"non-executable file is skipped", "cli/plain", "@/pathB", true, "resources/tessaly"},
        {"directory is skipped", "cli/dir", "@/pathB", true, "resources/tessaly"},
        {"missing file is skipped", "cli/missing", "@/pathB", true, "resources/tessaly"},
        {"executable variable beats resources", "cli/tool", "@/pathB", true, "cli/tool"},
        {"PATH after resources", std::nullopt, "@/empty:@/pathB", false, "pathB/tessaly"},
        {"PATH skips a non-executable tool", std::nullopt, "@/pathA:@/pathB", false, "pathB/tessaly"},
        {"PATH with empty entries", std::nullopt, "::@/pathB:", false, "pathB/tessaly"},
        {"nothing executable", "cli/plain", "@/pathA::@/empty", false, std::nullopt},
    };
    for (const auto& c : cases) {
        // Labels each failure with its case name, since all cases run in one test body.
        SCOPED_TRACE(c.name);
        // A fresh environment for each case, so no field carries over from the case before.
        ToolLocatorEnvironment environment;
        if (c.tessalyCli) environment.tessalyCli = c.tessalyCli->empty() ? "" : (root / *c.tessalyCli).string();
        if (c.path) environment.path = expandRoot(*c.path, root);
        // "nowhere" does not exist, so the first resource folder is always skipped.
        if (c.withResources) environment.resourceDirs = {root / "nowhere", root / "resources"};

        const auto found = locateCLI(environment);
        if (c.expected)
            EXPECT_EQ(found, root / *c.expected);
        else
            EXPECT_FALSE(found.has_value());
    }
}

TEST_F(ToolLocatorTest, RelativeVariableResolvesAgainstWorkingDirectory)
{
    const auto previous = fs::current_path();
    // Changes the working directory for the whole process. It is restored before the check, so
    // later tests are unaffected even if the check fails.
    fs::current_path(root);
    ToolLocatorEnvironment environment;
    environment.tessalyCli = "cli/tool";
    // An empty PATH adds no candidates, so only the relative variable can match.
    environment.path = "";
    const auto found = locateCLI(environment);
    fs::current_path(previous);
    // The result is the absolute path under root, not the relative text it was given.
    EXPECT_EQ(found, root / "cli/tool");
}

TEST(ToolCandidates, PathEntriesAndFallback)
{
    ToolLocatorEnvironment withPath;
    withPath.tessalyCli = "/opt/tools/tessaly";
    withPath.resourceDirs = {"/app/libexec/orvane", "/app/bin"};
    // Empty PATH entries are dropped and each remaining one gets "/tessaly". The order is
    // variable, resource folders in order, then PATH.
    withPath.path = "::/only:";
    EXPECT_EQ(toolCandidates(withPath),
              (std::vector<fs::path>{"/opt/tools/tessaly", "/app/libexec/orvane/tessaly", "/app/bin/tessaly",
                                     "/only/tessaly"}));

    ToolLocatorEnvironment unset;
    // With PATH unset and nothing else given, the two fixed folders are the only candidates.
    EXPECT_EQ(toolCandidates(unset), (std::vector<fs::path>{"/usr/local/bin/tessaly", "/opt/homebrew/bin/tessaly"}));

    ToolLocatorEnvironment emptyPath;
    emptyPath.path = "";
    // A PATH that is set but empty gives no candidates at all, unlike an unset one.
    EXPECT_TRUE(toolCandidates(emptyPath).empty());
}

TEST(ToolCandidates, ProcessEnvironmentLooksBesideTheBinary)
{
    test::ScopedEnv cli("TESSALY_CLI", QByteArray(""));
    test::ScopedEnv path("PATH", std::nullopt);
    const auto environment = ToolLocatorEnvironment::fromProcess();
    // An empty variable is kept as "" rather than read as unset.
    EXPECT_EQ(environment.tessalyCli, std::optional<std::string>(""));
    EXPECT_FALSE(environment.path.has_value());

    const fs::path binaryDir = QCoreApplication::applicationDirPath().toStdString();
    // The first folder is libexec/orvane beside the binary's parent folder, and the second is the
    // binary's own folder.
    EXPECT_EQ(environment.resourceDirs,
              (std::vector<fs::path>{binaryDir.parent_path() / "libexec/orvane", binaryDir}));
}

} // namespace
} // namespace orvane
