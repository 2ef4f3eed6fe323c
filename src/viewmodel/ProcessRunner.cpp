/*
 * Runs the analysis tool as a child process without blocking: it gathers standard output and turns
 * standard error into progress reports plus the last other line. Each ProcessRun is parented to
 * the application object, so it outlives its caller and stopRunningProcesses can find it; it
 * deletes itself once it has resumed the caller. Both `finished` and a failed start end in resume,
 * whose flag lets only the first outcome through. ProcessHandle follows the run through a guarded
 * pointer and passes cancel on to it.
 */
#include "ProcessRunner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <string>

#include <sys/prctl.h>

namespace orvane {
namespace {

// One child process and what it has written so far. It lives on its own, owned by the
// application, so that a caller going away neither kills the tool nor blocks waiting for it.
class ProcessRun : public QObject {
    Q_OBJECT
public:
    // The application object is the parent, so destroying `context` never destroys the run or its
    // QProcess. `context` is only watched, to decide whether callbacks may still run.
    ProcessRun(QObject* context, ProcessCallbacks callbacks)
        : QObject(QCoreApplication::instance()), context_(context), callbacks_(std::move(callbacks))
    {
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        // Standard input is forwarded from the studio's own, and the two output channels stay
        // separate, so progress lines on standard error never mix into the output that `finished`
        // delivers.
        process_.setInputChannelMode(QProcess::ForwardedInputChannel);
        // A studio that is killed outright cannot stop its tool; the kernel asks it to end instead.
        process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        connect(&process_, &QProcess::readyReadStandardOutput, this,
                [this] { output_.append(process_.readAllStandardOutput()); });
        connect(&process_, &QProcess::readyReadStandardError, this, [this] { drainStandardError(); });
        // Reads both channels once more before deciding, because data can still be buffered when
        // `finished` arrives; then the parser's unterminated last line is reported as progress if
        // it is one.
        connect(&process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus exitStatus) {
            output_.append(process_.readAllStandardOutput());
            drainStandardError();
            if (auto last = progressLines_.finish()) reportProgress(*last);
            const bool succeeded = exitStatus == QProcess::NormalExit && exitCode == 0;
            // A cancelled run reports the cancel error whatever its exit status, and it skips
            // errorLine, because the tool was ended on request.
            if (cancelled_) {
                resume(StudioError{kToolErrorDomain, kToolCancelledCode, "The analysis was cancelled."});
                return;
            }
            // errorLine runs before finished, and only when the tool failed and wrote at least one
            // non-progress line that was not blank.
            if (!succeeded && !progressLines_.lastOtherLine().empty() && callbacks_.errorLine && callerAlive())
                callbacks_.errorLine(progressLines_.lastOtherLine());
            resume(succeeded ? Result<QByteArray>(output_) : Result<QByteArray>(toolExitError(exitCode)));
        });
        connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            // A failed start is the only error after which no `finished` follows.
            if (error != QProcess::FailedToStart) return;
            StudioError launchError{kLaunchErrorDomain, static_cast<std::int64_t>(error),
                                    process_.errorString().toStdString()};
            // Deferred through the event loop because a failed start can be signalled while
            // start(), and so runProcess, is still on the stack; the callbacks must never run
            // there.
            QTimer::singleShot(0, this, [this, launchError] { resume(launchError); });
        });
    }

    void start(const std::filesystem::path& executable, const QStringList& arguments)
    {
        process_.setProgram(QFile::decodeName(executable.c_str()));
        process_.setArguments(arguments);
        process_.start(QIODevice::ReadOnly);
    }

    void cancel()
    {
        // Cancelling twice, or after the caller was resumed, does nothing. A run that is not
        // running yet only records the request.
        if (cancelled_ || resumed_) return;
        cancelled_ = true;
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        // If the tool ignores SIGTERM, it is killed after kStopGrace (2000 ms); the `finished`
        // that follows then reports the cancel error.
        QTimer::singleShot(kStopGrace, this, [this] {
            if (process_.state() != QProcess::NotRunning) process_.kill();
        });
    }

    bool running() const { return process_.state() != QProcess::NotRunning; }
    void terminate() { process_.terminate(); }
    // Waits for the end until the deadline, then kills; the end is handled as any other.
    void endBy(QDeadlineTimer deadline)
    {
        // Several runs share one deadline, so when the time has already run out, remainingTime is
        // 0, the wait returns false at once and the tool is killed straight away. The second wait
        // has no limit and returns when the kill takes effect.
        if (running() && !process_.waitForFinished(static_cast<int>(deadline.remainingTime()))) {
            process_.kill();
            process_.waitForFinished();
        }
    }

private:
    void drainStandardError()
    {
        const QByteArray bytes = process_.readAllStandardError();
        for (const auto& report : progressLines_.feed(std::string_view(bytes.constData(), bytes.size())))
            reportProgress(report);
    }

    // A run started without a context always delivers its callbacks; a run started with one
    // delivers them only while that object lives.
    bool callerAlive() const { return !context_.isNull() || !hadContext_; }

    void reportProgress(const AnalysisProgress& report)
    {
        if (callbacks_.progress && callerAlive()) callbacks_.progress(report);
    }

    void resume(Result<QByteArray> outcome)
    {
        // Both the `finished` handler and the deferred launch error can arrive, so this flag makes
        // `finished` run once per run and schedules deleteLater once.
        if (resumed_) return;
        resumed_ = true;
        if (callbacks_.finished && callerAlive()) callbacks_.finished(std::move(outcome));
        deleteLater();
    }

    QProcess process_{this};
    QByteArray output_;
    ProgressLineParser progressLines_;
    QPointer<QObject> context_;
    // Initialised from context_, which is declared above it and so is set first; the order of
    // these two members matters.
    bool hadContext_ = !context_.isNull();
    ProcessCallbacks callbacks_;
    bool resumed_ = false;
    bool cancelled_ = false;
};

} // namespace

// Exit status 3 gives the code 3 and the message "The operation couldn’t be completed. (TessalyCLI
// error 3.)".
StudioError toolExitError(int exitStatus)
{
    return StudioError{kToolErrorDomain, exitStatus,
                       "The operation couldn\u2019t be completed. (" + std::string(kToolErrorDomain) + " error " +
                           std::to_string(exitStatus) + ".)"};
}

// The run is owned by the application object until it resumes its caller and deletes itself.
ProcessHandle runProcess(const std::filesystem::path& executable, const QStringList& arguments, QObject* context,
                         ProcessCallbacks callbacks)
{
    // Owned by the application object until the run resumes its caller and deletes itself.
    auto* run = new ProcessRun(context, std::move(callbacks));
    run->start(executable, arguments);
    return ProcessHandle(run);
}

void ProcessHandle::cancel()
{
    if (auto* run = static_cast<ProcessRun*>(run_.data())) run->cancel();
}

void stopRunningProcesses(std::chrono::milliseconds grace)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    // Runs are direct children of the application object, so this finds every run that has not yet
    // deleted itself.
    const auto runs = application->findChildren<ProcessRun*>(Qt::FindDirectChildrenOnly);
    // Every tool is sent SIGTERM before any wait begins, so their grace periods overlap: quitting
    // takes about `grace` at most, not `grace` for each tool.
    for (ProcessRun* run : runs)
        if (run->running()) run->terminate();
    const QDeadlineTimer deadline(grace);
    for (ProcessRun* run : runs) run->endBy(deadline);
}

} // namespace orvane

#include "ProcessRunner.moc"
