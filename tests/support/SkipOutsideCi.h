#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

// The one way a test says it needs something the install script provides (a tool, a device, a
// media backend): on a developer's machine a missing one skips the test with the reason; in CI (CI
// set), and in a test entry that sets ORVANE_NO_SKIPS, it is a fault, so a test can never quietly
// stop running there.
namespace orvane::testsupport {

bool skipsForbidden();

// "NAME is not installed ..." for the first of `commands` that is not on PATH; empty when all are.
std::string missingCommand(std::initializer_list<std::string> commands);

// What became of the material a suite shares: empty when it is ready; else what the machine lacks
// (a skip outside CI) or what went wrong making it (always a failure).
struct Readiness {
    std::string missing;
    std::string failure;

    bool ready() const { return missing.empty() && failure.empty(); }
};

// Turns every skipped test into a failure where skips are forbidden: ctest counts a skip as passed,
// and a suite whose set-up failed has all its tests skipped. Called once by the test main.
void failSkipsWhereForbidden();

} // namespace orvane::testsupport

#define ORVANE_SKIP_OUTSIDE_CI(reason)                                                                                 \
    do {                                                                                                               \
        if (::orvane::testsupport::skipsForbidden())                                                                   \
            FAIL() << "This run must have it, yet: " << reason;                                                        \
        GTEST_SKIP() << reason;                                                                                        \
    } while (false)

// Skips (fails in CI) unless every command named is on PATH.
#define ORVANE_NEEDS_COMMANDS(...)                                                                                     \
    do {                                                                                                               \
        const std::string orvaneMissing = ::orvane::testsupport::missingCommand({__VA_ARGS__});                        \
        if (!orvaneMissing.empty())                                                                                    \
            ORVANE_SKIP_OUTSIDE_CI(orvaneMissing);                                                                     \
    } while (false)

// For a test's SetUp or body: fails when the shared material could not be made, skips (fails in CI)
// when the machine lacks what makes it.
#define ORVANE_ASSERT_READY(readiness)                                                                                 \
    do {                                                                                                               \
        const ::orvane::testsupport::Readiness& orvaneReadiness = (readiness);                                         \
        if (!orvaneReadiness.failure.empty())                                                                          \
            FAIL() << orvaneReadiness.failure;                                                                         \
        if (!orvaneReadiness.missing.empty())                                                                          \
            ORVANE_SKIP_OUTSIDE_CI(orvaneReadiness.missing);                                                           \
    } while (false)
