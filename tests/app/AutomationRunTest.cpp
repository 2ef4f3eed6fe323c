#include "ExportTestMedia.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>

#include <sys/types.h>

namespace orvane {
namespace {

struct StudioRun {
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

// How the studio is started: the analysis tool it finds, a file size limit (in 512-byte blocks:
// every write past it fails as on a full disk, without the root rights a small mount would need),
// the executable, and the PATH it searches.
struct StudioLaunch {
    std::filesystem::path tool = "/nonexistent/tessaly";
    std::optional<int> fileSizeLimitBlocks;
    QString binary = QStringLiteral(ORVANE_STUDIO_BINARY);
    std::optional<QString> path;

    static StudioLaunch withTool(const std::filesystem::path& tool)
    {
        StudioLaunch launch;
        launch.tool = tool;
        return launch;
    }
};

void startStudio(QProcess& process, const QStringList& arguments, const StudioLaunch& launch)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TESSALY_CLI", QString::fromStdString(launch.tool.string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // Analyses land in a cache of the tests' own, not the user's.
    static const std::filesystem::path cacheHome = testmedia::scratchFolder("automation-cache");
    environment.insert("XDG_CACHE_HOME", QString::fromStdString(cacheHome.string()));
    if (launch.path) {
        environment.insert("PATH", *launch.path);
    }
    process.setProcessEnvironment(environment);
    if (launch.fileSizeLimitBlocks) {
        // The studio itself must ignore SIGXFSZ, so the limit fails its writes (EFBIG) as a full
        // disk would instead of killing it.
        const QString limited =
            QStringLiteral("ulimit -f %1; exec \"$0\" \"$@\"").arg(*launch.fileSizeLimitBlocks);
        process.start(QStringLiteral("/bin/sh"), QStringList{"-c", limited, launch.binary} + arguments);
    } else {
        process.start(launch.binary, arguments);
    }
}

// The studio executable in automation mode, run to its end.
StudioRun runStudio(const QStringList& arguments, const StudioLaunch& launch)
{
    QProcess process;
    startStudio(process, arguments, launch);
    StudioRun run;
    if (!process.waitForFinished(600'000)) {
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

StudioRun runStudio(const QStringList& arguments, const std::filesystem::path& tool = "/nonexistent/tessaly")
{
    return runStudio(arguments, StudioLaunch::withTool(tool));
}

QString joined(const StudioRun& run) { return run.lines.join(" | ") + " || " + run.errors; }

// A two-clip plan for a 3 s recording, without speakers or words.
constexpr const char* kTwoClipPlan =
    "{\"cloud_bytes_uploaded\":0,\"media\":{\"path\":\"\",\"duration_s\":3,\"width\":640,"
    "\"height\":360,\"fps\":30},\"timings\":{\"asr_rtfx\":12,\"diar_median_chunk_ms\":2,"
    "\"projected_2hr_asr_s\":3},\"audio_cleanup\":{\"snr_gain_db\":4,\"noise_floor_after_db\":-5},"
    "\"diarization\":{\"speaker_count\":1,\"camera_switches\":0,\"segments\":[]},"
    "\"clips\":[{\"rank\":1,\"title\":\"Opening\",\"start\":0.5,\"end\":1.5},"
    "{\"rank\":2,\"title\":\"Second Thought\",\"start\":1.0,\"end\":2.0}]}";

// A stand-in analysis tool that writes `plan` as its analysis.
std::filesystem::path writePlanTool(const std::filesystem::path& folder, const std::string& plan = kTwoClipPlan)
{
    const auto tool = folder / "tessaly";
    std::ofstream(tool) << "#!/bin/sh\n"
                           "# analyze VIDEO --out DIR --top N --json\n"
                           "mkdir -p \"$4\"\n"
                           "cat > \"$4/plan.json\" <<'PLAN'\n"
                        << plan << "\nPLAN\n";
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    return tool;
}

// A 3 s recording with picture and sound.
std::filesystem::path writeRecording(const std::filesystem::path& folder)
{
    const auto video = folder / "episode.mp4";
    EXPECT_TRUE(testmedia::ffmpeg("-f lavfi -i testsrc2=s=640x360:r=30:d=3 -f lavfi -i sine=frequency=440:duration=3 "
                                  "-c:v libx264 -preset ultrafast -c:a aac -shortest " + video.string()));
    return video;
}

TEST(AutomationRunTest, HelpAndBadCommandLines)
{
    const StudioRun help = runStudio({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.lines.join('\n').contains("--export-vertical OUT.mp4")) << joined(help).toStdString();

    for (const QStringList& arguments : {QStringList{"--mode", "diagonal", "--export-fcpxml", "x.fcpxml"},
                                         QStringList{"--import"}, QStringList{"--export-xmeml", "a.xml", "--shout"},
                                         QStringList{"--reanalyse", "--export-fcpxml", "x.fcpxml"},
                                         QStringList{"--import", "a.mp4", "--open", "a.orvane"},
                                         // An empty path names no file.
                                         QStringList{"--import", ""}, QStringList{"--open", ""},
                                         QStringList{"--export-srt", ""}, QStringList{"--snapshot", ""},
                                         QStringList{"--clip", ""}}) {
        const StudioRun bad = runStudio(arguments);
        EXPECT_EQ(bad.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(bad.errors.contains("Usage: orvane")) << joined(bad).toStdString();
    }
}

// A caption choice that is not one of the names, not a #RRGGBB colour or not an installed font stops
// the run before anything is done, with the reason and the usage; good choices are taken.
TEST(AutomationRunTest, BadCaptionChoicesExitTwoWithTheUsage)
{
    const auto folder = testmedia::scratchFolder("automation-caption-choices");
    const QString timeline = QString::fromStdString((folder / "episode.fcpxml").string());
    struct Case {
        QStringList choice;
        const char* reason;
    };
    const Case cases[] = {
        {{"--caption-style", "sparkle"}, "--caption-style takes underline/pop/highlight/boxed, not sparkle"},
        {{"--caption-color", "white"}, "caption color \"white\" is not a colour"},
        {{"--caption-color", "#FFF"}, "caption color \"#FFF\""},
        {{"--caption-highlight", "#12345G"}, "caption highlight \"#12345G\""},
        {{"--caption-size", "xl"}, "--caption-size takes s/m/l, not xl"},
        {{"--caption-place", "left"}, "--caption-place takes lower/middle/upper, not left"},
        {{"--caption-font", "No Such Family Orvane"}, "caption font \"No Such Family Orvane\" is not installed"},
    };
    for (const Case& c : cases) {
        const StudioRun bad = runStudio(c.choice + QStringList{"--export-fcpxml", timeline});
        SCOPED_TRACE(c.choice.join(' ').toStdString());
        EXPECT_EQ(bad.exitCode, 2) << joined(bad).toStdString();
        EXPECT_TRUE(bad.errors.contains(c.reason)) << joined(bad).toStdString();
        EXPECT_TRUE(bad.errors.contains("Usage: orvane")) << joined(bad).toStdString();
        EXPECT_FALSE(std::filesystem::exists(folder / "episode.fcpxml"));
    }
    const StudioRun good = runStudio({"--caption-style", "pop", "--caption-color", "#ffd600", "--caption-size", "l",
                                      "--caption-place", "upper", "--export-fcpxml", timeline});
    EXPECT_EQ(good.exitCode, 0) << joined(good).toStdString();
}

// A timeline that cannot be written completely never replaces the earlier file and fails the run,
// for both formats, over an existing file and as a new one.
TEST(AutomationRunTest, TimelineWriteThatFailsKeepsTheEarlierFile)
{
    const auto folder = testmedia::scratchFolder("automation-full-disk");
    const auto earlier = folder / "episode.fcpxml";
    const std::string earlierText = "earlier timeline\n";
    std::ofstream(earlier) << earlierText;
    const auto fresh = folder / "fresh.xml";
    for (const auto& [flag, destination] : {std::pair{"--export-fcpxml", earlier}, std::pair{"--export-xmeml", fresh}}) {
        const QString path = QString::fromStdString(destination.string());
        StudioLaunch fullDisk;
        fullDisk.fileSizeLimitBlocks = 1;
        const StudioRun run = runStudio({flag, path}, fullDisk);
        EXPECT_EQ(run.exitCode, 1) << joined(run).toStdString();
        ASSERT_EQ(run.lines.size(), 1) << joined(run).toStdString();
        EXPECT_TRUE(run.lines[0].startsWith("XML write failed: Writing " + path + ": File too large"))
            << run.lines[0].toStdString();
    }
    std::ifstream kept(earlier);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), earlierText);
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no partial file is left";
}

// Captions, transcript and a punch-in timeline of the sample in one run; the format is the flag's,
// whatever the file is called. A caption file that cannot be written fails the run.
TEST(AutomationRunTest, WritesCaptionsTranscriptAndPunchInTimelines)
{
    const auto folder = testmedia::scratchFolder("automation-episode-text");
    const auto file = [&](const char* name) { return QString::fromStdString((folder / name).string()); };
    const StudioRun run = runStudio({"--punch-in", "--export-fcpxml", file("punch.fcpxml"), "--export-srt", file("c.srt"),
                                     "--export-vtt", file("c.txt"), "--export-transcript", file("t.json")});
    ASSERT_EQ(run.exitCode, 0) << joined(run).toStdString();
    EXPECT_EQ(run.lines, QStringList({"Saved punch.fcpxml (5 cam cuts, 4 hook markers)", "Saved c.srt (9 captions)",
                                      "Saved c.txt (9 captions)", "Saved t.json (5 speaker turns, 49 words)"}));
    const auto read = [&](const char* name) {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_NE(read("punch.fcpxml").find("<adjust-transform "), std::string::npos);
    EXPECT_EQ(read("c.srt").rfind("1\n00:00:00,000 --> 00:00:06,400\n", 0), 0u);
    EXPECT_EQ(read("c.txt").rfind("WEBVTT\n", 0), 0u);
    EXPECT_NE(read("t.json").find("\"speaker\": \"Speaker D\""), std::string::npos);

    StudioLaunch fullDisk;
    fullDisk.fileSizeLimitBlocks = 0;
    const StudioRun full = runStudio({"--export-srt", file("full.srt")}, fullDisk);
    EXPECT_EQ(full.exitCode, 1) << joined(full).toStdString();
    EXPECT_EQ(full.lines, QStringList({"Caption write failed: Writing " + file("full.srt") + ": File too large"}));
    EXPECT_FALSE(std::filesystem::exists(folder / "full.srt"));

    EXPECT_EQ(runStudio({"--punch-in"}).exitCode, 2);
}

// The built-in sample episode, one run per framing: a 3 s HEVC clip of 90 frames.
class AutomationSampleTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(AutomationSampleTest, ExportsTheSampleClip)
{
    const auto [word, label] = GetParam();
    const auto folder = testmedia::scratchFolder(std::string("automation-sample-") + word);
    const auto clip = folder / "sample.mp4";
    const StudioRun run = runStudio({"--mode", word, "--export-vertical", QString::fromStdString(clip.string())});
    ASSERT_EQ(run.exitCode, 0) << joined(run).toStdString();
    ASSERT_EQ(run.lines.size(), 2) << joined(run).toStdString();
    EXPECT_EQ(run.lines[0], QStringLiteral("Exporting %1 vertical clip\u2026").arg(label));
    EXPECT_TRUE(run.lines[1].startsWith("Saved sample.mp4 (")) << run.lines[1].toStdString();

    testmedia::expectVerticalHevc(testmedia::probe(clip), "90", 30.0, 3.0);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, AutomationSampleTest,
                         ::testing::Values(std::pair{"single", "Single 9:16"}, std::pair{"split", "Split 2-Up"},
                                           std::pair{"wide", "Wide"}),
                         [](const auto& info) { return std::string(info.param.first); });

// An imported recording, analysed by a stand-in tool that writes a one-clip plan.
TEST(AutomationRunTest, ImportsThenExportsInOrderAndStopsAtTheFirstFailure)
{
    const auto folder = testmedia::scratchFolder("automation-import");
    const auto video = writeRecording(folder);
    const auto tool = writePlanTool(folder);

    const auto clip = folder / "second.mp4";
    const auto timeline = folder / "episode.fcpxml";
    const StudioRun run = runStudio({"--import", QString::fromStdString(video.string()), "--hook", "2", "--mode", "wide",
                               "--export-vertical", QString::fromStdString(clip.string()), "--export-fcpxml",
                               QString::fromStdString(timeline.string())},
                              tool);
    ASSERT_EQ(run.exitCode, 0) << joined(run).toStdString();
    ASSERT_EQ(run.lines.size(), 5) << joined(run).toStdString();
    EXPECT_EQ(run.lines[0], QStringLiteral("Analyzing locally (0 B uploaded)\u2026"));
    EXPECT_TRUE(run.lines[1].startsWith("Analyzed locally")) << run.lines[1].toStdString();
    EXPECT_EQ(run.lines[2], QStringLiteral("Exporting Wide vertical clip\u2026"));
    EXPECT_TRUE(run.lines[3].startsWith("Saved second.mp4 (")) << run.lines[3].toStdString();
    EXPECT_EQ(run.lines[4], "Saved episode.fcpxml (0 cam cuts, 2 hook markers)");
    const nlohmann::json video916 = testmedia::streamOf(testmedia::probe(clip), "video");
    EXPECT_EQ(video916.value("nb_read_frames", ""), "30");
    // Nothing plays in automation, so the audio layer has nothing to complain about.
    for (const char* noise : {"ALSA", "PulseAudio", "Failed to connect"}) {
        EXPECT_FALSE(run.errors.contains(noise)) << run.errors.toStdString();
    }

    // A highlight rank the episode does not have ends the run before any export.
    const auto never = folder / "never.fcpxml";
    const StudioRun missing = runStudio({"--import", QString::fromStdString(video.string()), "--hook", "9",
                                   "--export-fcpxml", QString::fromStdString(never.string())},
                                  tool);
    EXPECT_EQ(missing.exitCode, 1) << joined(missing).toStdString();
    EXPECT_TRUE(missing.errors.contains("No highlight ranked 9")) << joined(missing).toStdString();
    EXPECT_FALSE(std::filesystem::exists(never));

    // The first run left a project file beside the recording: --open uses it, and --import reuses
    // it without the analysis tool (which does not exist here).
    const auto project = folder / "episode.orvane";
    ASSERT_TRUE(std::filesystem::exists(project));
    const auto reopened = folder / "reopened.fcpxml";
    const StudioRun open = runStudio({"--open", QString::fromStdString(project.string()), "--hook", "2", "--export-fcpxml",
                                      QString::fromStdString(reopened.string())});
    ASSERT_EQ(open.exitCode, 0) << joined(open).toStdString();
    EXPECT_EQ(open.lines.value(0), "Opened episode.orvane");
    EXPECT_TRUE(std::filesystem::exists(reopened));
    const StudioRun cached = runStudio({"--import", QString::fromStdString(video.string()), "--export-fcpxml",
                                        QString::fromStdString(reopened.string())});
    ASSERT_EQ(cached.exitCode, 0) << joined(cached).toStdString();
    EXPECT_TRUE(cached.lines.value(0).startsWith("Reopened episode.orvane")) << joined(cached).toStdString();
    const StudioRun notThere = runStudio({"--open", QString::fromStdString((folder / "none.orvane").string())});
    EXPECT_EQ(notThere.exitCode, 1) << joined(notThere).toStdString();
    EXPECT_TRUE(notThere.lines.value(0).startsWith("Could not open none.orvane")) << joined(notThere).toStdString();

    // A failing analysis is a failed import: the earlier episode is not exported in its place.
    const auto brokenTool = folder / "broken" / "tessaly";
    std::filesystem::create_directories(brokenTool.parent_path());
    std::ofstream(brokenTool) << "#!/bin/sh\n"
                                 "echo 'progress 0.1 Decoding audio' >&2\n"
                                 "echo 'tessaly: episode.mp4 has no audio stream' >&2\n"
                                 "echo 'progress 0.2 Decoding audio' >&2\n"
                                 "exit 3\n";
    std::filesystem::permissions(brokenTool, std::filesystem::perms::owner_all);
    const StudioRun failed = runStudio({"--import", QString::fromStdString(video.string()), "--reanalyse", "--export-fcpxml",
                                        QString::fromStdString(never.string())},
                                       brokenTool);
    EXPECT_EQ(failed.exitCode, 1) << joined(failed).toStdString();
    EXPECT_FALSE(std::filesystem::exists(never));
    // The status keeps its words; the tool's own reason follows on its own line for the script.
    EXPECT_EQ(failed.lines.value(1),
              QStringLiteral("Loaded video locally (The operation couldn\u2019t be completed. (TessalyCLI error 3.))"));
    EXPECT_TRUE(failed.errors.split('\n').contains("tessaly: episode.mp4 has no audio stream")) << joined(failed).toStdString();
    // A render of a recording not analysed before names the tool's reason beside its error number too.
    const auto fresh = folder / "fresh";
    std::filesystem::create_directories(fresh);
    const auto freshVideo = writeRecording(fresh);
    const auto neverStill = folder / "never.png";
    const StudioRun render = runStudio({"--snapshot", QString::fromStdString(neverStill.string()),
                                        QString::fromStdString(freshVideo.string())},
                                       brokenTool);
    EXPECT_EQ(render.exitCode, 1) << joined(render).toStdString();
    EXPECT_TRUE(render.errors.contains("(TessalyCLI error 3.)) \u2014 tessaly: episode.mp4 has no audio stream"))
        << joined(render).toStdString();
    EXPECT_FALSE(std::filesystem::exists(neverStill));
}

// --import with --angle and --sound hands the tool every file in its role; the file the tool could
// not line up is named, and the episode goes on with the rest (and its project reopens as that set).
TEST(AutomationRunTest, AMultiCameraImportAnalysesEveryFile)
{
    const auto folder = testmedia::scratchFolder("automation-multi-camera");
    const auto wide = writeRecording(folder);
    const auto close1 = folder / "close1.mp4";
    const auto close2 = folder / "close2.mp4";
    const auto mic = folder / "mic.wav";
    for (const auto& file : {close1, close2, mic}) std::ofstream(file) << "another file of the episode";
    const auto text = [](const std::filesystem::path& path) { return QString::fromStdString(path.string()); };
    std::string plan = kTwoClipPlan;
    plan.insert(plan.size() - 1,
                ",\"sources\":[{\"path\":\"" + wide.string() + "\",\"kind\":\"camera\",\"offset_s\":0,\"drift_ppm\":0,"
                "\"confidence\":1,\"duration_s\":3},{\"path\":\"" + close1.string() + "\",\"kind\":\"camera\","
                "\"offset_s\":0.5,\"drift_ppm\":0,\"confidence\":0.8,\"duration_s\":2},{\"path\":\"" + mic.string() +
                "\",\"kind\":\"sound\",\"offset_s\":-0.2,\"drift_ppm\":0,\"confidence\":0.9,\"duration_s\":3}],"
                "\"refused_sources\":[{\"path\":\"" + close2.string() + "\",\"kind\":\"camera\",\"reason\":\"its sound "
                "matches nowhere\"}]");
    // Keeps its arguments beside the plan it writes into the folder after --out.
    const auto tool = folder / "tessaly";
    const auto argsFile = folder / "args.txt";
    std::ofstream(tool) << "#!/bin/sh\n"
                           "printf '%s\\n' \"$@\" > '" << argsFile.string() << "'\n"
                           "while [ \"$1\" != --out ]; do shift; done\n"
                           "mkdir -p \"$2\"\n"
                           "cat > \"$2/plan.json\" <<'PLAN'\n"
                        << plan << "\nPLAN\n";
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);

    const QStringList set{"--import", text(wide), "--angle", text(close1), "--angle", text(close2), "--sound", text(mic)};
    const StudioRun run = runStudio(set, tool);
    ASSERT_EQ(run.exitCode, 0) << joined(run).toStdString();
    EXPECT_TRUE(run.lines.value(1).endsWith(" \u00B7 left out close2.mp4 (its sound matches nowhere)"))
        << joined(run).toStdString();
    std::ifstream written(argsFile);
    const QString args = QString::fromStdString(std::string(std::istreambuf_iterator<char>(written), {}));
    EXPECT_TRUE(args.startsWith(QStringList{"analyze", text(wide), "--angle", text(close1), "--angle", text(close2),
                                            "--sound", text(mic), "--out"}
                                    .join('\n')))
        << args.toStdString();

    // The same set again reopens its project without the tool; a set without close2 is another.
    std::filesystem::remove(argsFile);
    const StudioRun again = runStudio(set, tool);
    ASSERT_EQ(again.exitCode, 0) << joined(again).toStdString();
    EXPECT_TRUE(again.lines.value(0).startsWith("Reopened episode.orvane")) << joined(again).toStdString();
    EXPECT_FALSE(std::filesystem::exists(argsFile));
    const StudioRun fewer = runStudio(set.mid(0, 4), tool);
    EXPECT_EQ(fewer.lines.value(0), QStringLiteral("Analyzing locally (0 B uploaded)\u2026")) << joined(fewer).toStdString();
    EXPECT_TRUE(std::filesystem::exists(argsFile));
}

// Without an analysis tool the studio window keeps the loaded episode's cuts under the recording's
// name; a script must not take those for the recording's own.
TEST(AutomationRunTest, ImportWithoutAnAnalysisToolFails)
{
    const auto folder = testmedia::scratchFolder("automation-no-tool");
    const auto video = writeRecording(folder);
    // A copy of the studio away from the tool built beside it, searching an empty PATH.
    const auto studio = folder / "orvane";
    std::filesystem::copy_file(ORVANE_STUDIO_BINARY, studio, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(folder / "empty");
    const auto timeline = folder / "episode.fcpxml";
    StudioLaunch aloneOnAnEmptyPath;
    aloneOnAnEmptyPath.binary = QString::fromStdString(studio.string());
    aloneOnAnEmptyPath.path = QString::fromStdString((folder / "empty").string());
    const QString recording = QString::fromStdString(video.string());
    // Named with --import, or alone as the file manager names it.
    for (const QStringList& named : {QStringList{"--import", recording}, QStringList{recording}}) {
        SCOPED_TRACE(named.join(' ').toStdString());
        const StudioRun run = runStudio(named + QStringList{"--export-fcpxml", QString::fromStdString(timeline.string())},
                                        aloneOnAnEmptyPath);
        EXPECT_EQ(run.exitCode, 1) << joined(run).toStdString();
        EXPECT_EQ(run.lines, (QStringList{QStringLiteral("Analyzing locally (0 B uploaded)\u2026"),
                                          QStringLiteral("Loaded episode.mp4 \u2014 ready for local export")}))
            << joined(run).toStdString();
        EXPECT_TRUE(run.errors.contains("No analysis tool found")) << joined(run).toStdString();
        EXPECT_FALSE(std::filesystem::exists(timeline));
    }
}

bool processAlive(pid_t pid)
{
    if (kill(pid, 0) != 0) {
        return false;
    }
    // An ended child nobody has reaped yet is as good as gone.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto state = line.rfind(") ");
    return state == std::string::npos || line.substr(state + 2, 1) != "Z";
}

// A signal to the studio while it analyses stops the tool too, even one that ignores the request
// to terminate, and the studio ends by that signal.
TEST(AutomationRunTest, SignalDuringAnalysisStopsTheTool)
{
    const auto folder = testmedia::scratchFolder("automation-signal");
    const auto video = writeRecording(folder);
    const auto pidFile = folder / "tool.pid";
    const auto tool = folder / "stubborn" / "tessaly";
    std::filesystem::create_directories(tool.parent_path());
    std::ofstream(tool) << "#!/bin/sh\ntrap '' TERM INT\necho $$ > '" << pidFile.string()
                        << ".tmp'\nmv '" << pidFile.string() << ".tmp' '" << pidFile.string()
                        << "'\nwhile :; do sleep 0.1; done\n";
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);

    for (const int number : {SIGTERM, SIGINT}) {
        std::filesystem::remove(pidFile);
        QProcess studio;
        startStudio(studio, {"--import", QString::fromStdString(video.string())}, StudioLaunch::withTool(tool));
        QElapsedTimer clock;
        clock.start();
        while (!std::filesystem::exists(pidFile) && clock.elapsed() < 60'000) {
            QThread::msleep(20);
        }
        std::ifstream pidText(pidFile);
        pid_t toolPid = 0;
        ASSERT_TRUE(pidText >> toolPid) << "the tool never started";
        ASSERT_TRUE(processAlive(toolPid));

        kill(static_cast<pid_t>(studio.processId()), number);
        ASSERT_TRUE(studio.waitForFinished(60'000));
        EXPECT_EQ(studio.exitStatus(), QProcess::CrashExit) << "ends by the signal, as a shell expects";
        EXPECT_FALSE(processAlive(toolPid)) << "signal " << number;
        if (processAlive(toolPid)) {
            kill(toolPid, SIGKILL);
        }
    }
}

// An export named after what it reads (the recording itself, under another name too) is refused
// and the recording survives.
TEST(AutomationRunTest, ExportsNeverReplaceTheRecording)
{
    const auto folder = testmedia::scratchFolder("automation-over-input");
    const auto video = writeRecording(folder);
    const auto tool = writePlanTool(folder);
    const auto alias = folder / "alias.mp4";
    std::filesystem::create_hard_link(video, alias);
    const auto size = std::filesystem::file_size(video);
    for (const auto& [flag, destination] : {std::pair{"--export-vertical", video}, std::pair{"--export-fcpxml", alias},
                                            std::pair{"--export-xmeml", video}, std::pair{"--export-srt", alias},
                                            std::pair{"--export-transcript", video}}) {
        const QString path = QString::fromStdString(destination.string());
        const StudioRun run = runStudio({"--import", QString::fromStdString(video.string()), flag, path}, tool);
        EXPECT_EQ(run.exitCode, 1) << joined(run).toStdString();
        EXPECT_TRUE(run.lines.last().endsWith("Not written: " + path + " is the source recording. Choose another file."))
            << joined(run).toStdString();
        EXPECT_EQ(std::filesystem::file_size(video), size);
    }
    EXPECT_TRUE(testmedia::probe(video).contains("streams"));

    // The open project holds the analysis and the edits; a device would be swapped for a file.
    const auto project = folder / "episode.orvane";
    ASSERT_TRUE(std::filesystem::exists(project));
    const auto projectBytes = std::filesystem::file_size(project);
    const QString projectPath = QString::fromStdString(project.string());
    for (const auto& [flag, destination, reason] :
         {std::tuple{"--export-srt", projectPath, QStringLiteral(" is the open project. Choose another file.")},
          std::tuple{"--export-fcpxml", projectPath, QStringLiteral(" is the open project. Choose another file.")},
          std::tuple{"--export-vtt", QStringLiteral("/dev/null"), QStringLiteral(" is a character device, not a file. Choose another file.")}}) {
        const StudioRun run = runStudio({"--open", projectPath, flag, destination}, tool);
        EXPECT_EQ(run.exitCode, 1) << joined(run).toStdString();
        EXPECT_TRUE(run.lines.last().endsWith(destination + reason)) << joined(run).toStdString();
    }
    EXPECT_EQ(std::filesystem::file_size(project), projectBytes);
}

// A file named without a flag takes the place of --import in the commands and of the sample in a
// render; one that cannot be used stops the run before anything is written.
TEST(AutomationRunTest, TheFileNamedWithoutAFlagIsOpenedOrRefusedWithTheReason)
{
    const auto folder = testmedia::scratchFolder("automation-launch-file");
    const auto video = writeRecording(folder);
    const auto tool = writePlanTool(folder);
    const QString videoArgument = QString::fromStdString(video.string());

    const auto timeline = folder / "episode.fcpxml";
    const StudioRun run = runStudio({videoArgument, "--export-fcpxml", QString::fromStdString(timeline.string())}, tool);
    ASSERT_EQ(run.exitCode, 0) << joined(run).toStdString();
    ASSERT_EQ(run.lines.size(), 3) << joined(run).toStdString();
    EXPECT_TRUE(run.lines[1].startsWith("Analyzed locally")) << run.lines[1].toStdString();
    EXPECT_EQ(run.lines[2], "Saved episode.fcpxml (0 cam cuts, 2 hook markers)");

    // The import kept the episode in a project file beside the recording; named alone, it opens.
    const auto project = folder / "episode.orvane";
    ASSERT_TRUE(std::filesystem::exists(project)) << joined(run).toStdString();
    const auto again = folder / "again.fcpxml";
    const StudioRun reopened =
        runStudio({QString::fromStdString(project.string()), "--export-fcpxml", QString::fromStdString(again.string())}, tool);
    ASSERT_EQ(reopened.exitCode, 0) << joined(reopened).toStdString();
    EXPECT_EQ(reopened.lines.value(0), "Opened episode.orvane") << joined(reopened).toStdString();
    EXPECT_TRUE(std::filesystem::exists(again));

    const auto still = folder / "episode.png";
    const StudioRun render = runStudio({"--snapshot", QString::fromStdString(still.string()), videoArgument}, tool);
    EXPECT_EQ(render.exitCode, 0) << joined(render).toStdString();
    EXPECT_TRUE(std::filesystem::exists(still));

    const StudioRun twice = runStudio({"--import", videoArgument, videoArgument, "--export-fcpxml", "x.fcpxml"}, tool);
    EXPECT_EQ(twice.exitCode, 2) << joined(twice).toStdString();
    EXPECT_TRUE(twice.errors.contains("cannot be used with --import")) << joined(twice).toStdString();

    const auto never = folder / "never.fcpxml";
    const auto neverStill = folder / "never.png";
    const struct {
        std::filesystem::path file;
        const char* reason;
    } badFiles[] = {{folder / "missing.orvane", "no such file"}, {folder, "it is a folder, not a file"}};
    const auto notAProject = folder / "notes.orvane";
    std::ofstream(notAProject) << "shopping list\n";
    for (const auto& bad : badFiles) {
        const QString expected =
            QStringLiteral("Could not open %1: %2").arg(QString::fromStdString(bad.file.string()), bad.reason);
        for (const QStringList& flags : {QStringList{"--export-fcpxml", QString::fromStdString(never.string())},
                                         QStringList{"--snapshot", QString::fromStdString(neverStill.string())}}) {
            const StudioRun refused = runStudio(QStringList(flags) << QString::fromStdString(bad.file.string()), tool);
            EXPECT_EQ(refused.exitCode, 1) << flags[0].toStdString() << ": " << joined(refused).toStdString();
            EXPECT_TRUE(refused.errors.contains(expected)) << joined(refused).toStdString();
        }
    }
    // A file that is there but is not a project: the studio's own reading says why.
    for (const QStringList& flags : {QStringList{"--export-fcpxml", QString::fromStdString(never.string())},
                                     QStringList{"--snapshot", QString::fromStdString(neverStill.string())}}) {
        const StudioRun refused = runStudio(QStringList(flags) << QString::fromStdString(notAProject.string()), tool);
        EXPECT_EQ(refused.exitCode, 1) << flags[0].toStdString() << ": " << joined(refused).toStdString();
        EXPECT_TRUE(refused.errors.contains("Could not open notes.orvane: not an Orvane project (")) << joined(refused).toStdString();
    }
    EXPECT_FALSE(std::filesystem::exists(never));
    EXPECT_FALSE(std::filesystem::exists(neverStill));
}

// A 3 s episode over a column ramp: camera 1 speaks until 0.7 s, camera 2 after; both highlights
// have words.
std::string twoSpeakerPlan()
{
    const auto segment = [](int camera, double start, double end) {
        return nlohmann::json{{"speaker", "SPEAKER_0" + std::to_string(camera - 1)}, {"camera", camera},
                              {"start", start}, {"end", end}, {"duration", end - start}};
    };
    const auto word = [](const char* text, double start, double end) {
        return nlohmann::json{{"text", text}, {"start", start}, {"end", end}};
    };
    nlohmann::json plan = nlohmann::json::parse(kTwoClipPlan);
    plan["diarization"] = {{"speaker_count", 2}, {"camera_switches", 1},
                           {"segments", {segment(1, 0.0, 0.7), segment(2, 0.7, 3.0)}}};
    plan["transcript"] = {{"words", {word("we", 0.8, 1.0), word("begin", 1.0, 1.3), word("second", 1.5, 1.8),
                                     word("thought", 1.8, 2.1)}}};
    return plan.dump();
}

// Export All from the command line: every highlight as NN-<clip name>-9x16.mp4 with its subtitles,
// the caption and follow switches reaching the pictures, exit 0 only when every clip was written.
TEST(AutomationRunTest, ExportAllWritesEveryHighlightAndFailsWhenOneIsNotWritten)
{
    const auto folder = testmedia::scratchFolder("automation-export-all");
    const auto video = folder / "episode.mp4";
    ASSERT_TRUE(testmedia::makeColumnRamp(video, 640, 360, 3.0));
    const auto tool = writePlanTool(folder, twoSpeakerPlan());
    const auto exportAll = [&](const std::filesystem::path& clips, const char* captions, const char* follow) {
        return runStudio({"--import", QString::fromStdString(video.string()), "--export-all",
                          QString::fromStdString(clips.string()), "--captions", captions, "--follow", follow},
                         tool);
    };
    // The opening highlight runs from 0.5 s to 1.5 s: over the turn, with "we begin" up at 0.5 s in.
    const auto opening = [](const std::filesystem::path& clips) { return clips / "01-opening-9x16.mp4"; };
    const auto cropTravel = [&](const std::filesystem::path& clips) {
        return testmedia::rampColumnShown(opening(clips), 0.95, 640) - testmedia::rampColumnShown(opening(clips), 0.05, 640);
    };

    const auto all = folder / "all";
    const StudioRun run = exportAll(all, "on", "on");
    ASSERT_EQ(run.exitCode, 0) << joined(run).toStdString();
    EXPECT_TRUE(run.lines.contains(QStringLiteral("Exporting 2 of 2\u2026"))) << joined(run).toStdString();
    EXPECT_TRUE(run.lines.last().endsWith(": 2 written, 0 failed")) << joined(run).toStdString();
    EXPECT_EQ(testmedia::fileNamesIn(all), (std::set<std::string>{"01-opening-9x16.mp4", "01-opening-9x16.srt",
                                                                  "02-second-thought-9x16.mp4",
                                                                  "02-second-thought-9x16.srt"}));
    testmedia::expectVerticalHevc(testmedia::probe(opening(all)), "30", 30.0, 1.0);
    EXPECT_GT(testmedia::captionInkOverRamp(opening(all), 0.5), 100) << "captions burned in";
    EXPECT_GT(cropTravel(all), 60.0) << "the crop follows camera 2 after the turn";

    // A folder where the second clip should go: that clip fails, the first is still written.
    const auto partly = folder / "partly";
    std::filesystem::create_directories(partly / "02-second-thought-9x16.mp4");
    const StudioRun failed = exportAll(partly, "off", "off");
    EXPECT_EQ(failed.exitCode, 1) << joined(failed).toStdString();
    EXPECT_FALSE(failed.lines.filter(QRegularExpression("^Export error: 02-second-thought-9x16\\.mp4: .+")).isEmpty())
        << joined(failed).toStdString();
    EXPECT_TRUE(failed.lines.last().endsWith(": 1 written, 1 failed")) << joined(failed).toStdString();
    EXPECT_EQ(testmedia::fileNamesIn(partly),
              (std::set<std::string>{"01-opening-9x16.mp4", "01-opening-9x16.srt", "02-second-thought-9x16.mp4"}));
    EXPECT_EQ(testmedia::captionInkOverRamp(opening(partly), 0.5), 0) << "no captions burned in";
    EXPECT_NEAR(cropTravel(partly), 0.0, 5.0) << "one crop for the whole clip";
}

} // namespace
} // namespace orvane

namespace orvane {
namespace {

// The two-clip plan whose opening highlight (0.5 s to 1.5 s) says "we um begin", the filler's
// edges on the clip's frames.
std::filesystem::path writeFillerPlanTool(const std::filesystem::path& folder)
{
    nlohmann::json plan = nlohmann::json::parse(kTwoClipPlan);
    const auto word = [](const char* text, double start, double end) {
        return nlohmann::json{{"text", text}, {"start", start}, {"end", end}};
    };
    plan["transcript"] = {{"words", {word("we", 0.5, 0.7), word("um", 0.76667, 0.96667), word("begin", 1.05, 1.5)}}};
    return writePlanTool(folder, plan.dump());
}

// --tighten on takes the filler out of the opening highlight (0.5 s to 1.5 s) and says so; without
// it the clip is cut as spoken. The filler's edges lie on the clip's frames, so the count is exact.
TEST(AutomationRunTest, TightenTakesTheFillerOutOfTheVerticalClip)
{
    const auto folder = testmedia::scratchFolder("automation-tighten");
    const auto video = writeRecording(folder);
    const auto tool = writeFillerPlanTool(folder);
    const auto exportOpening = [&](const char* name, QStringList extra) {
        QStringList arguments{"--import", QString::fromStdString(video.string()), "--export-vertical",
                              QString::fromStdString((folder / name).string())};
        return runStudio(arguments + extra, tool);
    };

    const StudioRun tight = exportOpening("tight.mp4", {"--tighten", "on"});
    ASSERT_EQ(tight.exitCode, 0) << joined(tight).toStdString();
    EXPECT_TRUE(tight.lines.last().endsWith(". Removed 0 pauses and 1 filler word (0.2 s)")) << joined(tight).toStdString();
    testmedia::expectVerticalHevc(testmedia::probe(folder / "tight.mp4"), "24", 30.0, 0.8);

    const StudioRun plain = exportOpening("plain.mp4", {});
    ASSERT_EQ(plain.exitCode, 0) << joined(plain).toStdString();
    EXPECT_FALSE(joined(plain).contains("Removed")) << joined(plain).toStdString();
    testmedia::expectVerticalHevc(testmedia::probe(folder / "plain.mp4"), "30", 30.0, 1.0);
}

} // namespace
} // namespace orvane

namespace orvane {
namespace {

// A word deleted in the project shows in brackets in the episode's captions and transcript, or,
// with --removed-words omit, not at all.
TEST(AutomationRunTest, RemovedWordsAreMarkedOrOmittedInTheEpisodeTexts)
{
    const auto folder = testmedia::scratchFolder("automation-removed-words");
    const auto video = writeRecording(folder);
    const auto tool = writeFillerPlanTool(folder);
    ASSERT_EQ(runStudio({"--import", QString::fromStdString(video.string())}, tool).exitCode, 0);
    const auto project = folder / "episode.orvane";
    nlohmann::json document = nlohmann::json::parse(std::ifstream(project));
    document["edits"]["deleted_words"] = {{{"start", 0.76667}, {"end", 0.96667}}};
    std::ofstream(project, std::ios::trunc) << document.dump(1);

    const auto read = [&](const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const auto& [choice, expected] : {std::pair{"", "we [um] begin"}, std::pair{"mark", "we [um] begin"},
                                           std::pair{"omit", "we begin"}}) {
        SCOPED_TRACE(choice);
        const std::string stem = std::string("texts-") + choice;
        QStringList arguments{"--open", QString::fromStdString(project.string()), "--export-srt",
                              QString::fromStdString((folder / (stem + ".srt")).string()), "--export-transcript",
                              QString::fromStdString((folder / (stem + ".txt")).string())};
        if (*choice) arguments << "--removed-words" << choice;
        const StudioRun run = runStudio(arguments, tool);
        ASSERT_EQ(run.exitCode, 0) << joined(run).toStdString();
        EXPECT_NE(read(stem + ".srt").find(expected), std::string::npos) << read(stem + ".srt");
        EXPECT_NE(read(stem + ".txt").find(expected), std::string::npos) << read(stem + ".txt");
    }
    EXPECT_EQ(runStudio({"--removed-words", "drop"}).exitCode, 2);
}

} // namespace
} // namespace orvane
