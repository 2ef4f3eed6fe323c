#pragma once

#include "ProgressLineParser.h"
#include "Result.h"
#include "StudioError.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <QPointer>

#include <chrono>
#include <filesystem>
#include <functional>

namespace orvane {

inline constexpr const char* kToolErrorDomain = "TessalyCLI";
// Launch failures keep QProcess's own description under this domain.
inline constexpr const char* kLaunchErrorDomain = "QProcess";

// The error of a tool that ended unsuccessfully: its exit status (or the signal that ended it) as
// the code and a generic sentence naming domain and code.
StudioError toolExitError(int exitStatus);

// Error code of a run that was stopped on request (domain kToolErrorDomain).
inline constexpr std::int64_t kToolCancelledCode = -1;
// How long a stopped tool may take to end after being asked before it is killed.
inline constexpr std::chrono::milliseconds kStopGrace{2000};

struct ProcessCallbacks {
    // Each progress line the tool writes on its standard error; optional.
    std::function<void(const AnalysisProgress&)> progress;
    // Exactly once per run: everything the tool wrote on its standard output when it exited with
    // status 0, otherwise the launch error or toolExitError.
    std::function<void(Result<QByteArray>)> finished;
    // Only for a run that failed, just before `finished`: the last line the tool wrote on its
    // standard error that was not a progress report (its own reason); optional.
    std::function<void(const std::string&)> errorLine;
};

// Starts `executable` with `arguments` as separate arguments (no shell), inheriting the
// environment, the working directory and standard input, and returns at once. Standard error is
// drained while the tool runs and kept only as progress reports and the last other line. The
// callbacks run on the calling thread's event loop, never while runProcess itself is on the stack,
// and not at all once `context` has been destroyed. The tool outlives neither the studio (it is
// sent SIGTERM when the studio dies) nor stopRunningProcesses. The returned handle stops it on request.
class ProcessHandle;
ProcessHandle runProcess(const std::filesystem::path& executable, const QStringList& arguments, QObject* context,
                         ProcessCallbacks callbacks);

// A running tool, for stopping it. Empty (and harmless) once the run has resumed its caller.
class ProcessHandle {
public:
    ProcessHandle() = default;
    explicit ProcessHandle(QObject* run) : run_(run) {}

    bool running() const { return !run_.isNull(); }
    // Asks the tool to end (SIGTERM) and kills it when it has not ended after kStopGrace.
    // The caller is then resumed once, with the error coded kToolCancelledCode.
    void cancel();

private:
    QPointer<QObject> run_;
};

// Stops every tool runProcess started that is still running: asks each to terminate (SIGTERM),
// waits up to `grace` for all of them, then kills what is left. Blocks until they have ended; the
// callers are resumed as for any other end. For quitting and for the studio's own signals.
void stopRunningProcesses(std::chrono::milliseconds grace = kStopGrace);

} // namespace orvane
