#include "SkipOutsideCi.h"

#include "ShellCommand.h"

#include <cstdlib>

namespace orvane::testsupport {
namespace {

class SkipsFail final : public ::testing::EmptyTestEventListener {
public:
    // Google Test tells listeners of a test's end in reverse order, so this runs before the printer
    // reports the test, which then shows it failed.
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        if (test.result()->Skipped())
            ADD_FAILURE() << "Skipped where nothing may skip (CI or ORVANE_NO_SKIPS set): its suite's set-up or a "
                             "check of what it needs stopped it (see above).";
    }
};

} // namespace

bool skipsForbidden()
{
    for (const char* name : {"CI", "ORVANE_NO_SKIPS"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

std::string missingCommand(std::initializer_list<std::string> commands)
{
    for (const std::string& command : commands) {
        if (!commandAvailable(command))
            return command + " is not installed (scripts/install-deps installs it)";
    }
    return {};
}

void failSkipsWhereForbidden()
{
    // Google Test owns the listeners it is given.
    if (skipsForbidden())
        ::testing::UnitTest::GetInstance()->listeners().Append(new SkipsFail);
}

} // namespace orvane::testsupport
