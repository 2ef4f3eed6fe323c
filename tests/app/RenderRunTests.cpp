// The built studio run with render flags, as a script would run it: no display, files out, an exit
// status that tells success from failure.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// exitCode stays -1 when the run timed out or ended by a signal, so a check for 0, 1 or 2 fails in
// those cases.
struct RunResult {
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

// Runs the studio with no display and no platform chosen: a render run must pick one by itself.
// With a file size limit (512-byte blocks) every write past it fails as on a full disk: the studio
// ignores SIGXFSZ itself.
RunResult runStudio(const QStringList& arguments, const QString& workingDirectory = {}, int fileSizeLimitBlocks = 0)
{
    // A single runtime directory serves every run in this test binary and is passed as
    // XDG_RUNTIME_DIR, so each run finds an existing one without a desktop session.
    static QTemporaryDir runtimeDir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing the platform variable and both display variables leaves no display to find, so a
    // render run that still needed one would fail here.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    QProcess studio;
    studio.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        studio.setWorkingDirectory(workingDirectory);
    // ORVANE_BINARY_DIR must be a string literal, since it is joined to the path by literal
    // concatenation.
    const QString binary = QStringLiteral(ORVANE_BINARY_DIR "/bin/orvane");
    // The limit is applied through the shell. ulimit -f sets it in 512-byte blocks, then exec
    // replaces the shell, so the exit status and signals belong to the studio itself. "$0" is the
    // binary and "$@" the arguments after it.
    if (fileSizeLimitBlocks > 0)
        studio.start(QStringLiteral("/bin/sh"),
                     QStringList{QStringLiteral("-c"),
                                 QStringLiteral("ulimit -f %1; exec \"$0\" \"$@\"").arg(fileSizeLimitBlocks),
                                 binary} +
                         arguments);
    else
        studio.start(binary, arguments);
    // Each run gets two minutes. On timeout the process is killed and reaped, and a default
    // RunResult with exit code -1 comes back.
    if (!studio.waitForFinished(120000)) {
        studio.kill();
        studio.waitForFinished();
        return {};
    }
    RunResult result;
    // A run that ended by a signal reports -1 instead of QProcess's exit code, which carries no
    // meaning for a crash exit.
    result.exitCode = studio.exitStatus() == QProcess::NormalExit ? studio.exitCode() : -1;
    result.standardOutput = QString::fromLocal8Bit(studio.readAllStandardOutput());
    result.standardError = QString::fromLocal8Bit(studio.readAllStandardError());
    return result;
}

QStringList framesIn(const QString& directory)
{
    // Lists only regular, non-hidden *.png files sorted by name. This leaves out hidden partial
    // frames and directories named like frames, such as the frame_0001.png directory below.
    return QDir(directory).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
}

class RenderRun : public ::testing::Test {
protected:
    // Each test gets a fresh scratch directory, which QTemporaryDir deletes with its contents when
    // the fixture is destroyed.
    QString path(const QString& name) const { return scratch.filePath(name); }
    QTemporaryDir scratch;
};

TEST_F(RenderRun, DefaultClipWritesSeventyFiveWindowSizedFramesIntoANewDirectory)
{
    // The nested parent does not exist yet, so the clip run must create the whole path.
    const QString directory = path(QStringLiteral("nested/frames"));
    const RunResult run = runStudio({QStringLiteral("--clip"), directory});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    // A successful render prints nothing on standard output.
    EXPECT_TRUE(run.standardOutput.isEmpty());

    const QStringList frames = framesIn(directory);
    ASSERT_EQ(frames.size(), 75);
    EXPECT_EQ(frames.first(), QStringLiteral("frame_0000.png"));
    EXPECT_EQ(frames.last(), QStringLiteral("frame_0074.png"));
    for (const QString& name : {frames.first(), frames.at(37), frames.last()}) {
        const QImage frame(directory + QLatin1Char('/') + name);
        // Clip frames are expected at 1480×920 with an alpha channel; the snapshot test below
        // expects exactly twice that in each dimension.
        EXPECT_EQ(frame.size(), QSize(1480, 920)) << name.toStdString();
        EXPECT_TRUE(frame.hasAlphaChannel());
    }
    // The playhead moves from frame to frame, so the readouts differ.
    EXPECT_NE(QImage(directory + QStringLiteral("/frame_0000.png")), QImage(directory + QStringLiteral("/frame_0074.png")));
}

TEST_F(RenderRun, ReversedRangeDrawsTheSamePlayheadsAsSingleFrames)
{
    // With start 10, end 4 and 3 frames, the playheads are 10, 7 and 4, written as frame_0000 to
    // frame_0002.
    const RunResult reversed = runStudio({QStringLiteral("--clip"), path(QStringLiteral("reversed")), QStringLiteral("--frames"),
                                          QStringLiteral("3"), QStringLiteral("--start"), QStringLiteral("10"),
                                          QStringLiteral("--end"), QStringLiteral("4")});
    ASSERT_EQ(reversed.exitCode, 0);
    ASSERT_EQ(framesIn(path(QStringLiteral("reversed"))).size(), 3);

    // --frames 0 and --frames 1 both draw one frame, at the start time.
    const std::vector<std::pair<const char*, const char*>> singles{{"10", "1"}, {"7", "0"}, {"4", "1"}};
    // Each single run draws one frame at its --start; the middle row uses --frames 0 and the
    // others --frames 1. Each must match the reversed run's frame of the same index pixel for
    // pixel.
    for (std::size_t i = 0; i < singles.size(); ++i) {
        const QString directory = path(QStringLiteral("single%1").arg(i));
        const RunResult single = runStudio({QStringLiteral("--clip"), directory, QStringLiteral("--start"),
                                            QString::fromLatin1(singles[i].first), QStringLiteral("--frames"),
                                            QString::fromLatin1(singles[i].second)});
        ASSERT_EQ(single.exitCode, 0);
        ASSERT_EQ(framesIn(directory), QStringList{QStringLiteral("frame_0000.png")});
        // arg(i, 4, 10, '0') rebuilds the four-digit padded frame name for index i.
        EXPECT_EQ(QImage(directory + QStringLiteral("/frame_0000.png")),
                  QImage(path(QStringLiteral("reversed/frame_%1.png").arg(i, 4, 10, QLatin1Char('0')))))
            << "frame " << i;
    }
}

TEST_F(RenderRun, SnapshotIsTwiceTheWindowAndClipModeWinsOverIt)
{
    // A relative snapshot path is resolved against the run's working directory, here the scratch
    // folder.
    const RunResult snapshot = runStudio({QStringLiteral("--snapshot"), QStringLiteral("out.png")}, scratch.path());
    EXPECT_EQ(snapshot.exitCode, 0);
    // 2960×1840 is twice the 1480×920 clip frame.
    EXPECT_EQ(QImage(path(QStringLiteral("out.png"))).size(), QSize(2960, 1840)) << "relative to the working directory";

    // With both flags given, only the clip is rendered and the snapshot file is never written.
    const RunResult both = runStudio({QStringLiteral("--clip"), path(QStringLiteral("clip")), QStringLiteral("--frames"),
                                      QStringLiteral("1"), QStringLiteral("--snapshot"), path(QStringLiteral("skipped.png"))});
    EXPECT_EQ(both.exitCode, 0);
    EXPECT_EQ(framesIn(path(QStringLiteral("clip"))).size(), 1);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("skipped.png"))));
}

// A script's mistyped command line ends at once with the usage, before any display is needed, and
// writes nothing; the window never opens to wait for a user who is not there.
TEST_F(RenderRun, BadCommandLinesStopWithTheUsage)
{
    // This path appears only in the bogus-mode row; finding it absent afterwards shows the
    // rejected run created nothing.
    const QString frames = path(QStringLiteral("frames"));
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--mode")}, QStringList{QStringLiteral("--snapshot")}, QStringList{QStringLiteral("--clip")},
          QStringList{QStringLiteral("a.orvane"), QStringLiteral("episode.mp4")}, QStringList{QStringLiteral("--shout")},
          QStringList{QStringLiteral("--clip"), frames, QStringLiteral("--mode"), QStringLiteral("bogus")}}) {
        const RunResult run = runStudio(arguments);
        // Command-line errors exit with status 2, apart from the status 1 of a failed render. The
        // message on standard error starts with "orvane: " and includes the usage.
        EXPECT_EQ(run.exitCode, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.standardError.startsWith(QStringLiteral("orvane: "))) << run.standardError.toStdString();
        EXPECT_TRUE(run.standardError.contains(QStringLiteral("Usage: orvane"))) << run.standardError.toStdString();
        EXPECT_TRUE(run.standardOutput.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(frames));

    // --help succeeds with status 0 and prints the usage on standard output rather than standard
    // error.
    const RunResult help = runStudio({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.standardOutput.contains(QStringLiteral("--clip DIR")));
}

TEST_F(RenderRun, CameraMovesTheSnapshotPlayheadOnlyWhenItHasASegment)
{
    // The exit status is ignored here, and a failed run shows up as a null image; the plain
    // snapshot is checked for that below.
    auto snapshotWith = [this](const QString& name, const QStringList& extra) {
        runStudio(QStringList{QStringLiteral("--snapshot"), path(name)} + extra);
        return QImage(path(name));
    };
    const QImage plain = snapshotWith(QStringLiteral("plain.png"), {});
    const QImage noSegment = snapshotWith(QStringLiteral("nine.png"), {QStringLiteral("--camera"), QStringLiteral("9")});
    const QImage third = snapshotWith(QStringLiteral("three.png"), {QStringLiteral("--camera"), QStringLiteral("3")});
    ASSERT_FALSE(plain.isNull());
    // Camera 9 has no segment, so the snapshot is unchanged; camera 3 moves the playhead, so the
    // picture differs.
    EXPECT_EQ(noSegment, plain);
    EXPECT_NE(third, plain);
}

TEST_F(RenderRun, UnwritableFilesAreNamedAndFailTheRunWhileTheRestAreKept)
{
    // A directory where frame 1 should go: that file cannot be written, frames 0 and 2 can.
    const QString directory = path(QStringLiteral("partly"));
    // mkpath makes frame_0001.png a directory, so that frame cannot be written while the others
    // can.
    ASSERT_TRUE(QDir().mkpath(directory + QStringLiteral("/frame_0001.png")));
    const RunResult partly = runStudio({QStringLiteral("--clip"), directory, QStringLiteral("--frames"), QStringLiteral("3")});
    EXPECT_NE(partly.exitCode, 0);
    const QStringList lines = partly.standardError.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // There is exactly one error line, naming the blocked frame. The run carries on and writes
    // frames 0 and 2, yet still exits non-zero.
    ASSERT_EQ(lines.size(), 1) << partly.standardError.toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral("frame_0001.png")));
    EXPECT_TRUE(QFile::exists(directory + QStringLiteral("/frame_0000.png")));
    EXPECT_TRUE(QFile::exists(directory + QStringLiteral("/frame_0002.png")));

    // The snapshot's parent directories are missing and, unlike a clip directory, are not created;
    // the error names the full path.
    const QString snapshotPath = path(QStringLiteral("missing/dir/out.png"));
    const RunResult snapshot = runStudio({QStringLiteral("--snapshot"), snapshotPath});
    EXPECT_NE(snapshot.exitCode, 0);
    EXPECT_TRUE(snapshot.standardError.contains(snapshotPath));

    // A file where the clip directory should be.
    const QString blocked = path(QStringLiteral("blocked"));
    // An empty regular file occupies the clip path, so the directory cannot be made and the error
    // names that path.
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const RunResult clip = runStudio({QStringLiteral("--clip"), blocked, QStringLiteral("--frames"), QStringLiteral("2")});
    EXPECT_NE(clip.exitCode, 0);
    EXPECT_TRUE(clip.standardError.contains(blocked));
}

// A disk that fills up stops the clip at the first frame it cannot hold, with the system's reason
// once, and a clip run after a killed one leaves no half-written frames of it behind.
TEST_F(RenderRun, FullDiskStopsTheClipWithOneLineAndStaleFramesAreCleared)
{
    const QString directory = path(QStringLiteral("full"));
    // A limit of one 512-byte block makes the first frame write fail with EFBIG, whose system text
    // ends the expected line as "File too large".
    const RunResult full = runStudio({QStringLiteral("--clip"), directory, QStringLiteral("--frames"), QStringLiteral("12")}, {}, 1);
    EXPECT_EQ(full.exitCode, 1);
    const QStringList lines = full.standardError.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The clip stops at its first failed frame, so exactly one line appears and no complete frame
    // is left in the directory.
    ASSERT_EQ(lines.size(), 1) << full.standardError.toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("orvane: Writing ") + directory + QStringLiteral("/frame_00")))
        << lines.first().toStdString();
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral(": File too large"))) << lines.first().toStdString();
    EXPECT_TRUE(framesIn(directory).isEmpty());

    // What a killed run leaves: a hidden partial frame nobody writes any more.
    QFile stale(directory + QStringLiteral("/.frame_0003.partial-Ab12Cd.png"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    // This hidden file has ".partial" in its name but not the frame pattern, so it must survive,
    // showing the clean-up removes only its own pattern.
    QFile mine(directory + QStringLiteral("/.notes.partial.txt"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();
    EXPECT_EQ(runStudio({QStringLiteral("--clip"), directory, QStringLiteral("--frames"), QStringLiteral("1")}).exitCode, 0);
    EXPECT_FALSE(stale.exists());
    EXPECT_TRUE(mine.exists()) << "only our own pattern is removed";
    // Afterwards the directory, hidden files included, holds exactly frame_0000.png and the notes
    // file.
    EXPECT_EQ(QDir(directory).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A long clip stops on SIGINT or SIGTERM between frames, ends by that signal, and leaves no
// half-written frame behind.
TEST_F(RenderRun, LongClipStopsOnASignal)
{
    for (const int number : {SIGTERM, SIGINT}) {
        const QString directory = path(QStringLiteral("long-%1").arg(number));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // This test sets the offscreen platform explicitly instead of going through runStudio.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess studio;
        studio.setProcessEnvironment(environment);
        studio.start(QStringLiteral(ORVANE_BINARY_DIR "/bin/orvane"),
                     {QStringLiteral("--clip"), directory, QStringLiteral("--frames"), QStringLiteral("9999")});
        ASSERT_TRUE(studio.waitForStarted());
        // Polls every 50 ms, at most 1200 times (about 60 seconds), until two frames exist, so the
        // signal arrives in the middle of the clip.
        for (int waited = 0; framesIn(directory).size() < 2 && waited < 1200; ++waited)
            QThread::msleep(50);
        ASSERT_GE(framesIn(directory).size(), 2) << "the clip never started";
        // POSIX kill sends the signal straight to the studio's process id.
        kill(static_cast<pid_t>(studio.processId()), number);
        ASSERT_TRUE(studio.waitForFinished(30000)) << "signal " << number << " was ignored";
        // CrashExit means the process ended by the signal itself instead of exiting with a status.
        EXPECT_EQ(studio.exitStatus(), QProcess::CrashExit);
        // Fewer than 9999 frames shows the run stopped early, and the pattern check below confirms
        // no partial file is left.
        EXPECT_LT(framesIn(directory).size(), 9999);
        EXPECT_TRUE(QDir(directory).entryList({QStringLiteral(".*partial*")}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

} // namespace
