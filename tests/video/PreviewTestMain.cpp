#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Headless by default; run under a display (xvfb-run) to exercise the OpenGL path too.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
