#include "AudioLayerMessages.h"
#include "AutomationRun.h"
#include "CommandLine.h"
#include "OrvaneApp.h"
#include "ProcessRunner.h"
#include "ShutdownSignals.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

namespace {

constexpr int kExitUsage = 2;

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char** argv)
{
    // A file-size limit (ulimit -f) then fails the write with EFBIG, reported like a full disk,
    // instead of killing the process without a word and leaving its files behind.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // Checked before Qt starts, so a mistyped flag is reported even where no display can be opened,
    // and never opens a window that a script would wait on.
    const auto commandLine = orvane::parseCommandLine(arguments);
    if (!commandLine) {
        print(stderr, QStringLiteral("orvane: %1\n\n").arg(QString::fromStdString(commandLine.error().message)) +
                          orvane::commandLineUsage());
        return kExitUsage;
    }
    if (commandLine->wantsHelp()) {
        print(stdout, orvane::commandLineUsage());
        return 0;
    }
    if (commandLine->run != orvane::RunKind::window)
        orvane::useOffscreenPlatformUnlessChosen();

    orvane::quietenMissingSoundServer();
    QApplication application(argc, argv);
    // The analysis tool never outlives the run that started it: not on quit, not on a signal.
    const orvane::ShutdownSignals shutdownSignals;
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [] { orvane::stopRunningProcesses(); });
    if (commandLine->run == orvane::RunKind::automation)
        return orvane::runAutomation(*commandLine);
    orvane::OrvaneApp app;
    return app.run(*commandLine);
}
