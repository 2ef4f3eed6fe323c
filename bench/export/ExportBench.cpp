// Side-by-side: the vertical exporter against the ffmpeg command-line tool doing the same job (same
// source, range, layer geometry as one filter graph, x265 settings, AAC sound, +faststart) on a
// 1920 x 1080 and a 3840 x 2160 8-bit H.264 source and a 3840 x 2160 10-bit HEVC source, every framing
// mode. Each export runs in a child process so its wall time and peak memory are its own.
//
// The mode "post" is the clip ready to post: the single 9:16 cut following two speakers who take
// turns every 1.5 s, burned-in captions of a word every 0.3 s, and platform loudness. The ffmpeg tool
// does the same with the same filters: the crop moved frame by frame with sendcmd from the same plan,
// the same ASS document through the ass filter, and the loudness measured with ebur128 in a first
// run, then applied with volume. The modes "follow", "captions" and "loudness" add one of the three
// to the single cut, to see what each costs. These and "plain" (the single cut alone) show a
// picture of two speakers, one half mirroring the other. The mode "tight" is "plain" tightened
// (a second's pause every eighth word and an "um" every twelfth cut out): its cost against
// "plain", per second of clip written, is what tightening costs; its ffmpeg column stays the
// plain cut.
//
//   orvane_export_bench [--seconds N] [--repeat N] [--source 1080p|2160p|2160p10]
//                       [--mode single|split|wide|plain|post|follow|captions|loudness|tight] [--turn S]
//                       [--work DIR]
//
// Prints one line per source and mode with both wall times (the best of --repeat runs, taken in
// turns), the throughput ratio (ours / ffmpeg, above 1 means faster), both CPU times and both peak
// resident sizes. On a shared machine the wall times wander; the CPU times show the work done.
#include "AssCaptionDocument.h"
#include "CaptionOverlay.h"
#include "ClipLoudness.h"
#include "ExportLayerPlan.h"
#include "FollowCropPlan.h"
#include "FrameComposer.h"
#include "HevcEncoderSettings.h"
#include "VideoToolboxExporter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

namespace {

using namespace orvane;

struct Source {
    const char* name;
    int width;
    int height;
    // How the ffmpeg tool encodes the source's picture.
    const char* videoEncoding;
};

// What a mode adds to the plain cut.
enum Finishing : unsigned { kPlain = 0, kFollow = 1, kCaptions = 2, kLoudness = 4, kPost = 7, kTighten = 8 };

struct Mode {
    const char* word;
    CropFramingMode mode;
    unsigned finishing = kPlain;
    bool twoSpeakers = false;
    // The look of the burned-in captions.
    CaptionStyle captionStyle = CaptionStyle::underline;
};

constexpr const char* kEightBitH264 = "-c:v libx264 -preset veryfast -crf 18 -pix_fmt yuv420p";
// As phones and cameras record 4K HDR-ready video: 10-bit HEVC.
constexpr const char* kTenBitHevc =
    "-c:v libx265 -preset ultrafast -x265-params log-level=error:crf=20 -pix_fmt yuv420p10le -tag:v hvc1";
constexpr Source kSources[] = {{"1080p", 1920, 1080, kEightBitH264},
                               {"2160p", 3840, 2160, kEightBitH264},
                               {"2160p10", 3840, 2160, kTenBitHevc}};
constexpr Mode kModes[] = {{"single", CropFramingMode::single916},
                           {"split", CropFramingMode::split2Up},
                           {"wide", CropFramingMode::wide},
                           {"plain", CropFramingMode::single916, kPlain, true},
                           {"post", CropFramingMode::single916, kPost, true},
                           {"follow", CropFramingMode::single916, kFollow, true},
                           {"captions", CropFramingMode::single916, kCaptions, true},
                           {"pop", CropFramingMode::single916, kCaptions, true, CaptionStyle::pop},
                           {"karaoke", CropFramingMode::single916, kCaptions, true, CaptionStyle::highlight},
                           {"boxed", CropFramingMode::single916, kCaptions, true, CaptionStyle::boxed},
                           {"loudness", CropFramingMode::single916, kLoudness, true},
                           {"tight", CropFramingMode::single916, kTighten, true}};
// The modes run when none is named: the one-part ones only on request.
constexpr std::size_t kDefaultModes = 5;
constexpr double kStartSeconds = 1.0;
constexpr double kCropCenter = 0.34;
// How long each speaker talks in the finished modes; --turn sets it.
double turnSeconds = 1.5;
constexpr int kFramesPerSecond = 30;
constexpr int kSoundRate = 48000;

struct Measure {
    bool ok = false;
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    double peakMegabytes = 0.0;
};

double timevalSeconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// The better of two runs of the same job: the shorter wall time, the larger peak.
Measure best(const Measure& a, const Measure& b)
{
    Measure m = a.seconds <= b.seconds ? a : b;
    m.ok = a.ok && b.ok;
    m.peakMegabytes = std::max(a.peakMegabytes, b.peakMegabytes);
    return m;
}

// Runs `argv` as a child and measures it alone.
Measure runChild(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const auto began = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Measure measure;
    measure.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    measure.cpuSeconds = timevalSeconds(usage.ru_utime) + timevalSeconds(usage.ru_stime);
    measure.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    measure.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return measure;
}

// The source picture, made once per length. The two-speaker picture mirrors one half of the test
// pattern into the other, so whichever speaker the cut shows costs the encoder the same, and a
// finished clip compares with the plain cut of the same picture.
std::string sourcePath(const std::filesystem::path& work, const Source& source, double seconds, bool twoSpeakers)
{
    const std::string length = std::to_string(static_cast<int>(std::ceil(seconds + kStartSeconds + 1.0)));
    const std::string name = std::string(source.name) + (twoSpeakers ? "-two-" : "-") + length + "s";
    const auto path = work / (name + ".mp4");
    if (!std::filesystem::exists(path)) {
        const auto partial = work / (name + ".partial");
        // Moving detail and light sensor noise, like a camera, with a tone for the sound.
        const int patternWidth = twoSpeakers ? source.width / 2 : source.width;
        const std::string size = std::to_string(patternWidth) + "x" + std::to_string(source.height);
        const std::string picture = twoSpeakers ? "split[l][r];[r]hflip[m];[l][m]hstack,noise=alls=3:allf=t"
                                                : "noise=alls=3:allf=t";
        const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=" + size + ":r=" +
                                    std::to_string(kFramesPerSecond) + ":d=" + length +
                                    " -f lavfi -i sine=frequency=330:sample_rate=" + std::to_string(kSoundRate) +
                                    ":duration=" + length + " -filter:v \"" +
                                    picture + "\" " + source.videoEncoding + " -c:a aac -shortest -f mp4 '" +
                                    partial.string() + "'";
        // Made under another name, so a run stopped halfway leaves no broken source for the next one.
        if (std::system(command.c_str()) != 0) {
            return {};
        }
        std::filesystem::rename(partial, path);
    }
    return path.string();
}

// Two speakers taking turns every `turnSeconds` and a word every 0.3 s, in episode seconds.
ClipFinishing postFinishing(double seconds, unsigned parts, CaptionStyle style = CaptionStyle::underline)
{
    ClipFinishing finishing;
    std::vector<CameraSwitchSegment> segments;
    std::vector<TranscriptWord> words;
    for (double t = 0.0; t < kStartSeconds + seconds + 1.0; t += turnSeconds) {
        const std::int64_t camera = segments.size() % 2 == 0 ? 1 : 2;
        segments.push_back(CameraSwitchSegment{"SPEAKER", camera, "CAM " + std::to_string(camera), t, t + turnSeconds,
                                               turnSeconds, ""});
    }
    const char* script[] = {"so", "the", "thing", "about", "local", "video", "is", "that", "it", "never", "waits"};
    for (int i = 0; i * 0.3 < kStartSeconds + seconds + 1.0; ++i) {
        words.push_back(TranscriptWord{script[i % 11], i * 0.3, i * 0.3 + 0.25});
    }
    if (parts & kFollow) {
        finishing.followSegments = segments;
    }
    if (parts & kCaptions) {
        finishing.captions = clipCaptionPhrases(words, segments, kStartSeconds, kStartSeconds + seconds);
        finishing.captionLook.style = style;
    }
    finishing.normaliseLoudness = (parts & kLoudness) != 0;
    if (parts & kTighten) {
        // Speech with a second's pause after every eighth word and an "um" for every twelfth.
        std::vector<TranscriptWord> spoken;
        double t = 0.0;
        for (int i = 0; t < kStartSeconds + seconds + 1.0; ++i) {
            spoken.push_back(TranscriptWord{i % 12 == 11 ? "um" : script[i % 11], t, t + 0.25});
            t += i % 9 == 8 ? 1.3 : 0.3;
        }
        finishing.pieces =
            planTightenedCut(kStartSeconds, kStartSeconds + seconds, spoken, segments, TightenSettings{}).pieces;
    }
    return finishing;
}

// ffmpeg's own reading of the clip's loudness (its first run), as our exporter's first pass reads it.
LoudnessMeasurement ffmpegLoudness(const std::string& source, double seconds, Measure& spent)
{
    const std::string command = "ffmpeg -nostdin -hide_banner -nostats -ss " + std::to_string(kStartSeconds) + " -t " +
                                std::to_string(seconds) + " -i '" + source +
                                "' -map 0:a -af ebur128=peak=true -f null - 2>&1";
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    const auto began = std::chrono::steady_clock::now();
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string log;
    char chunk[4096];
    while (pipe && std::fgets(chunk, sizeof chunk, pipe.get())) {
        log += chunk;
    }
    pipe.reset();
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    spent.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    spent.cpuSeconds = timevalSeconds(after.ru_utime) + timevalSeconds(after.ru_stime) - timevalSeconds(before.ru_utime) -
                       timevalSeconds(before.ru_stime);
    LoudnessMeasurement measured;
    const std::size_t summary = log.rfind("Summary:");
    if (summary != std::string::npos) {
        measured.integratedLufs = std::strtod(log.c_str() + log.find("I:", summary) + 2, nullptr);
        measured.truePeakDbtp = std::strtod(log.c_str() + log.find("Peak:", summary) + 5, nullptr);
    }
    return measured;
}

// The finished job's picture for the ffmpeg tool: the layout with a movable crop, moved by sendcmd at
// each frame from the same plan the exporter follows, then the same captions.
std::string finishedGraph(const Source& size, double seconds, const std::filesystem::path& work, unsigned parts,
                          CaptionStyle style)
{
    const ClipFinishing finishing = postFinishing(seconds, kPost, style);
    const auto cutAt = [&](double centre) {
        return planExportLayers(CropFramingMode::single916, size.width, size.height, AffineTransform{}, centre).front();
    };
    std::string graph = layerFilterDescription({cutAt(kCropCenter)}, size.width, size.height);
    if (parts & kFollow) {
        const auto framing = planFollowFraming(*finishing.followSegments, kStartSeconds,
                                               static_cast<std::int64_t>(seconds * kFramesPerSecond), kFramesPerSecond);
        const auto commands = work / (std::string(size.name) + "-follow.cmd");
        std::ofstream out(commands);
        for (std::size_t i = 0; i < framing.size(); ++i) {
            const PixelRect crop = cutAt(framing[i].centerX).sourceRect;
            out << static_cast<double>(i) / kFramesPerSecond << " crop@follow x " << crop.x << ";\n";
        }
        graph = layerFilterDescription({cutAt(framing.front().centerX)}, size.width, size.height, kFollowCropName);
        graph.replace(0, 4, "[in]sendcmd=f=" + filterGraphValue(commands.string()) + ",");
    }
    if (parts & kCaptions) {
        const auto captions = work / (std::string(size.name) + "-captions.ass");
        std::ofstream(captions) << buildAssCaptionDocument(finishing.captions, finishing.captionLook);
        graph.replace(graph.size() - 5, 5, ",ass=filename=" + filterGraphValue(captions.string()) + ",format=yuv420p[out]");
    }
    return graph;
}

std::vector<std::string> ffmpegCommand(const std::string& source, const Source& size, const Mode& mode,
                                       double seconds, const std::string& output, const std::filesystem::path& work,
                                       const std::string& soundFilter)
{
    const HevcEncoderSettings settings = defaultClipEncoderSettings();
    std::string graph = (mode.finishing & kPost) == kPlain
                            ? layerFilterDescription(planExportLayers(mode.mode, size.width, size.height,
                                                                      AffineTransform{}, kCropCenter),
                                                     size.width, size.height)
                            : finishedGraph(size, seconds, work, mode.finishing, mode.captionStyle);
    graph.replace(0, 4, "[0:v]");
    std::vector<std::string> command{"ffmpeg", "-nostdin", "-v", "error", "-y", "-ss", std::to_string(kStartSeconds),
                                     "-t", std::to_string(seconds), "-i", source, "-filter_complex", graph, "-map",
                                     "[out]", "-map", "0:a"};
    if (!soundFilter.empty()) {
        command.insert(command.end(), {"-af", soundFilter});
    }
    command.insert(command.end(), {"-c:v", "libx265", "-preset", settings.preset, "-x265-params",
                                   "log-level=error:crf=" + std::to_string(settings.crf) +
                                        (settings.x265Params.empty() ? "" : ":" + settings.x265Params),
                                    "-tag:v", "hvc1",
                                   "-color_primaries", "bt709", "-color_trc", "bt709", "-colorspace", "bt709",
                                   "-c:a", "aac", "-b:a", "192k", "-movflags", "+faststart", output});
    return command;
}

int exportOnce(int argc, char** argv)
{
    // --one SOURCE MODE SECONDS OUTPUT TURN
    if (argc != 7) {
        return 2;
    }
    turnSeconds = std::stod(argv[6]);
    av_log_set_level(AV_LOG_ERROR);
    const std::string word = argv[3];
    CropFramingMode mode = CropFramingMode::single916;
    unsigned finishing = kPlain;
    CaptionStyle style = CaptionStyle::underline;
    for (const Mode& m : kModes) {
        if (word == m.word) {
            mode = m.mode;
            finishing = m.finishing;
            style = m.captionStyle;
        }
    }
    const double seconds = std::stod(argv[4]);
    const auto receipt = VideoToolboxExporter::exportVerticalHEVC(
        argv[2], std::nullopt, kStartSeconds, kStartSeconds + seconds, kCropCenter, mode, argv[5], {},
        defaultClipEncoderSettings(), finishing == kPlain ? ClipFinishing{} : postFinishing(seconds, finishing, style));
    if (!receipt) {
        std::fprintf(stderr, "%s\n", receipt.error().message.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--one") {
        return exportOnce(argc, argv);
    }
    double seconds = 4.0;
    int repeat = 1;
    std::string only;
    std::string onlyMode;
    std::filesystem::path work = std::filesystem::temp_directory_path() / "orvane-export-bench";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--seconds") {
            seconds = std::stod(argv[i + 1]);
        } else if (flag == "--repeat") {
            repeat = std::max(1, std::stoi(argv[i + 1]));
        } else if (flag == "--source") {
            only = argv[i + 1];
        } else if (flag == "--mode") {
            onlyMode = argv[i + 1];
        } else if (flag == "--turn") {
            turnSeconds = std::max(0.5, std::stod(argv[i + 1]));
        } else if (flag == "--work") {
            work = argv[i + 1];
        }
    }
    std::filesystem::create_directories(work);
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const HevcEncoderSettings settings = defaultClipEncoderSettings();
    std::printf("x265 preset %s, crf %d; %.1f s from %.1f s at %d fps; crop centre %.2f; turns of %.1f s\n",
                settings.preset.c_str(), settings.crf, seconds, kStartSeconds, kFramesPerSecond, kCropCenter,
                turnSeconds);
    std::printf("%-6s %-7s %9s %9s %7s %9s %9s %9s %9s\n", "source", "mode", "ours s", "ffmpeg s", "ratio",
                "ours cpu", "ffmpeg cpu", "ours MB", "ffmpeg MB");
    bool allOk = true;
    for (const Source& source : kSources) {
        if (!only.empty() && only != source.name) {
            continue;
        }
        for (std::size_t m = 0; m < std::size(kModes); ++m) {
            const Mode& mode = kModes[m];
            if (onlyMode.empty() ? m >= kDefaultModes : onlyMode != mode.word) {
                continue;
            }
            const std::string input = sourcePath(work, source, seconds, mode.twoSpeakers);
            if (input.empty()) {
                std::fprintf(stderr, "cannot make the %s source with the ffmpeg tool\n", source.name);
                return 1;
            }
            const std::string ours = (work / (std::string(source.name) + "-" + mode.word + "-ours.mp4")).string();
            const std::string theirs = (work / (std::string(source.name) + "-" + mode.word + "-ffmpeg.mp4")).string();
            Measure a;
            Measure b;
            for (int run = 0; run < repeat; ++run) {
                const Measure x = runChild({self, "--one", input, mode.word, std::to_string(seconds), ours,
                                           std::to_string(turnSeconds)});
                Measure measuring;
                std::string sound;
                if (mode.finishing & kLoudness) {
                    const LoudnessMeasurement measured = ffmpegLoudness(input, seconds, measuring);
                    sound = loudnessFilterText(planLoudnessCorrection(kClipLoudness, measured), kSoundRate);
                }
                Measure y = runChild(ffmpegCommand(input, source, mode, seconds, theirs, work, sound));
                y.seconds += measuring.seconds;
                y.cpuSeconds += measuring.cpuSeconds;
                a = run == 0 ? x : best(a, x);
                b = run == 0 ? y : best(b, y);
            }
            allOk = allOk && a.ok && b.ok;
            std::printf("%-6s %-7s %9.2f %9.2f %7.2f %9.2f %9.2f %9.0f %9.0f%s\n", source.name, mode.word, a.seconds,
                        b.seconds, b.seconds / a.seconds, a.cpuSeconds, b.cpuSeconds, a.peakMegabytes, b.peakMegabytes,
                        a.ok && b.ok ? "" : "  (failed)");
            std::fflush(stdout);
        }
    }
    return allOk ? 0 : 1;
}
