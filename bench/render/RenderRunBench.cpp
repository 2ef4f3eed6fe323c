// Wall time of the studio's render runs, process start included, as a script would see them:
//   --clip with the default 75 frames: goal under 40 ms a frame;
//   --snapshot (one 2960 x 1840 still): goal under 1.5 s.
// Runs the orvane binary that sits next to this one, a few times each, and reports the median.
// Usage: orvane_bench_render [runs]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

constexpr int kDefaultRuns = 3;
constexpr int kClipFrames = 75;
constexpr double kClipGoalMsPerFrame = 40.0;
constexpr double kSnapshotGoalSeconds = 1.5;

// Seconds one run takes from start to exit; negative when it fails.
double timedRun(const QString& studio, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(studio, arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1.0;
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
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
    std::vector<double> snapshotSeconds;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir scratch;
        const double clip = timedRun(studio, {QStringLiteral("--clip"), scratch.filePath(QStringLiteral("frames"))});
        const double snapshot = timedRun(studio, {QStringLiteral("--snapshot"), scratch.filePath(QStringLiteral("still.png"))});
        if (clip < 0 || snapshot < 0) {
            out << "a render run failed (" << studio << ")\n";
            return 1;
        }
        clipSeconds.push_back(clip);
        snapshotSeconds.push_back(snapshot);
        out << "run " << run + 1 << ": clip " << clip << " s, snapshot " << snapshot << " s\n";
    }

    const double clipMsPerFrame = median(clipSeconds) * 1000.0 / kClipFrames;
    const double snapshot = median(snapshotSeconds);
    out << QString::asprintf("clip, 75 frames: %.1f ms a frame (goal < %.0f) %s\n", clipMsPerFrame, kClipGoalMsPerFrame,
                             clipMsPerFrame < kClipGoalMsPerFrame ? "ok" : "OVER");
    out << QString::asprintf("snapshot: %.2f s (goal < %.1f) %s\n", snapshot, kSnapshotGoalSeconds,
                             snapshot < kSnapshotGoalSeconds ? "ok" : "OVER");
    return 0;
}
