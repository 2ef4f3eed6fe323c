// Wall time of the studio's render runs, process start included, as a script would see them:
//   --clip with the default 75 frames: goal under 40 ms a frame;
//   --snapshot (one 2960 x 1840 still): goal under 1.5 s.
// Runs the orvane binary that sits next to this one, a few times each, and reports the median wall
// time and the processor time the runs used (user + system, all threads), which shows what the
// work costs when other processes share the machine's cores.
// Usage: orvane_bench_render [runs]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <sys/resource.h>

#include <cstdlib>

#include <algorithm>
#include <vector>

namespace {

constexpr int kDefaultRuns = 3;
constexpr int kClipFrames = 75;
constexpr double kClipGoalMsPerFrame = 40.0;
constexpr double kSnapshotGoalSeconds = 1.5;

struct Timing {
    double wallSeconds = -1.0;
    double cpuSeconds = 0.0;
};

double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// How long one run takes from start to exit and the processor time it used; a negative wall time
// when it fails.
Timing timedRun(const QString& studio, const QStringList& arguments)
{
    const double cpuBefore = childrenCpuSeconds();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(studio, arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return {static_cast<double>(timer.nsecsElapsed()) / 1e9, childrenCpuSeconds() - cpuBefore};
}

QString loadAverage()
{
    double loads[3] = {};
    if (getloadavg(loads, 3) != 3)
        return QStringLiteral("unknown");
    return QString::asprintf("%.1f %.1f %.1f (%d cores)", loads[0], loads[1], loads[2], QThread::idealThreadCount());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : kDefaultRuns;
    const QString studio = QCoreApplication::applicationDirPath() + QStringLiteral("/orvane");
    QTextStream out(stdout);

    std::vector<double> clipSeconds;
    std::vector<double> clipCpu;
    std::vector<double> snapshotSeconds;
    std::vector<double> snapshotCpu;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir scratch;
        const Timing clip = timedRun(studio, {QStringLiteral("--clip"), scratch.filePath(QStringLiteral("frames"))});
        const Timing snapshot = timedRun(studio, {QStringLiteral("--snapshot"), scratch.filePath(QStringLiteral("still.png"))});
        if (clip.wallSeconds < 0 || snapshot.wallSeconds < 0) {
            out << "a render run failed (" << studio << ")\n";
            return 1;
        }
        clipSeconds.push_back(clip.wallSeconds);
        clipCpu.push_back(clip.cpuSeconds);
        snapshotSeconds.push_back(snapshot.wallSeconds);
        snapshotCpu.push_back(snapshot.cpuSeconds);
        out << QString::asprintf("run %d: clip %.2f s (cpu %.2f s), snapshot %.2f s (cpu %.2f s)\n", run + 1,
                                 clip.wallSeconds, clip.cpuSeconds, snapshot.wallSeconds, snapshot.cpuSeconds);
    }

    const double clipMsPerFrame = median(clipSeconds) * 1000.0 / kClipFrames;
    const double snapshot = median(snapshotSeconds);
    out << QString::asprintf("clip, 75 frames: %.1f ms a frame (goal < %.0f) %s; cpu %.1f ms a frame\n", clipMsPerFrame,
                             kClipGoalMsPerFrame, clipMsPerFrame < kClipGoalMsPerFrame ? "ok" : "OVER",
                             median(clipCpu) * 1000.0 / kClipFrames);
    out << QString::asprintf("snapshot: %.2f s (goal < %.1f) %s; cpu %.2f s\n", snapshot, kSnapshotGoalSeconds,
                             snapshot < kSnapshotGoalSeconds ? "ok" : "OVER", median(snapshotCpu));
    out << QString::asprintf("load average at the end: %s\n", qPrintable(loadAverage()));
    return 0;
}
