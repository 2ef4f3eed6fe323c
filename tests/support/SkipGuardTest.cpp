#include "ShellCommand.h"
#include "SkipOutsideCi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orvane::testsupport {
namespace {

// Probes, run only by the test below in a process of their own: a test that lacks a tool, one that
// skips without the helper, and a suite whose shared set-up fails.
TEST(DISABLED_SkipProbe, LacksATool)
{
    ORVANE_NEEDS_COMMANDS("sh", "orvane-no-such-tool");
}

TEST(DISABLED_SkipProbe, SkipsPlainly)
{
    GTEST_SKIP() << "no reason given";
}

class DISABLED_BrokenSetUpProbe : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FAIL() << "the sources could not be made"; }
};

TEST_F(DISABLED_BrokenSetUpProbe, NeverRuns) {}

// ctest counts a test whose output says "[  SKIPPED ]" as passed, whatever its exit status. Where
// nothing may skip, every way a test can stop short must read as a failure.
TEST(SkipGuard, WhereNothingMaySkipEveryWayOfStoppingShortFails)
{
    struct Case {
        const char* probe;
        const char* environment;
        bool skipped;
        const char* says;
    };
    const Case cases[] = {
        {"DISABLED_SkipProbe.LacksATool", "", true, "orvane-no-such-tool is not installed"},
        {"DISABLED_SkipProbe.LacksATool", "CI=true", false, "This run must have it, yet: orvane-no-such-tool"},
        {"DISABLED_SkipProbe.LacksATool", "ORVANE_NO_SKIPS=1", false, "This run must have it"},
        {"DISABLED_SkipProbe.SkipsPlainly", "", true, "no reason given"},
        {"DISABLED_SkipProbe.SkipsPlainly", "CI=true", false, "Skipped where nothing may skip"},
        {"DISABLED_BrokenSetUpProbe.NeverRuns", "CI=true", false, "the sources could not be made"},
    };
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.probe) + " with '" + c.environment + "'");
        const std::string output =
            commandOutput("env -u CI -u ORVANE_NO_SKIPS " + std::string(c.environment) + " " + quoted(self) +
                          " --gtest_also_run_disabled_tests --gtest_filter=" + c.probe + " 2>&1; echo \"exit $?\"");
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        if (c.skipped) {
            EXPECT_NE(output.find("[  SKIPPED ] " + std::string(c.probe)), std::string::npos) << output;
            EXPECT_NE(output.find("exit 0"), std::string::npos) << output;
        } else {
            EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
            EXPECT_NE(output.find("[  FAILED  ] " + std::string(c.probe)), std::string::npos) << output;
            EXPECT_EQ(output.find("exit 0"), std::string::npos) << output;
        }
    }
}

} // namespace
} // namespace orvane::testsupport
