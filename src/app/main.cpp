#include "OrvaneApp.h"

#include <QApplication>

#ifdef ORVANE_HAS_AUTOMATION
#include "AutomationRun.h"
#endif

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // Render flags come first; the automation run takes over only without them.
    const bool render = orvane::isRenderRun(arguments);
#ifdef ORVANE_HAS_AUTOMATION
    const bool automation = !render && orvane::isAutomationRequest(arguments);
#else
    const bool automation = false;
#endif
    if (render || automation)
        orvane::useOffscreenPlatformUnlessChosen();

    QApplication application(argc, argv);
#ifdef ORVANE_HAS_AUTOMATION
    if (automation)
        return orvane::runAutomation(arguments);
#endif
    orvane::OrvaneApp app;
    return app.run(arguments);
}
