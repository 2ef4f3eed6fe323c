// The main of every test executable: Google Test, whose skips are failures in CI, inside a
// QApplication (offscreen unless a platform is chosen) for the suites built with
// ORVANE_TEST_QAPPLICATION, which show widgets or play media.
#include "SkipOutsideCi.h"

#ifdef ORVANE_TEST_QAPPLICATION
#include <QApplication>
#endif

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
#ifdef ORVANE_TEST_QAPPLICATION
    // To exercise OpenGL under a display, choose its platform (QT_QPA_PLATFORM=xcb).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    orvane::testsupport::failSkipsWhereForbidden();
    return RUN_ALL_TESTS();
}
