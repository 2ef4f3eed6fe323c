#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

// For a test whose tool or device the install script provides: on a developer's machine a missing
// one skips the test, in CI (CI set) it is a fault, so the test can never quietly stop running.
#define ORVANE_SKIP_OUTSIDE_CI(reason)                                                                                 \
    do {                                                                                                               \
        if (const char* ci = std::getenv("CI"); ci && *ci)                                                             \
            FAIL() << "CI provides this, yet: " << reason;                                                             \
        GTEST_SKIP() << reason;                                                                                        \
    } while (false)
