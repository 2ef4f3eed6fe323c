/*
 * Command-line entry point for tessaly. It parses the arguments, then prints usage, prints the
 * version, or runs an analysis. An analysis first checks the video path and proves the output
 * folder is writable, so bad paths fail before the long work. It then runs analyzeVideo with
 * progress on stderr and writes plan.json atomically. Per-stage timings and the diarization mode
 * follow on stderr, and the plan goes to stdout on request. Each failure's error code becomes the
 * process exit status.
 */
#include "Analysis.h"
#include "CommandLine.h"
#include "ExitCodes.h"
#include "PlanWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

extern "C" {
#include <libavutil/log.h>
}

namespace fs = std::filesystem;
using namespace orvane::tessaly;

namespace {

// Prints the message with a "tessaly:" prefix and returns the error's code as the exit status.
int fail(const orvane::StudioError& error)
{
    std::fprintf(stderr, "tessaly: %s\n", error.message.c_str());
    return static_cast<int>(error.code);
}

orvane::Status checkVideo(const std::string& path)
{
    std::error_code error;
    // The error_code overload does not throw. A failed status reads as not existing and is
    // reported as a missing file.
    const auto status = fs::status(path, error);
    if (!fs::exists(status)) return orvane::StudioError{kErrorDomain, kExitInput, "no such file: " + path};
    if (fs::is_directory(status)) return orvane::StudioError{kErrorDomain, kExitInput, path + " is a folder, not a video"};
    return orvane::Done{};
}

// Creates the output folder and proves it takes files before any long work starts.
orvane::Status prepareOutput(const std::string& dir)
{
    std::error_code error;
    fs::create_directories(dir, error);
    if (error || !fs::is_directory(dir))
        return orvane::StudioError{kErrorDomain, kExitOutput,
                                   "cannot create output folder " + dir + ": " + (error ? error.message() : "not a folder")};
    // A real write test catches read-only or permission-denied folders that create_directories
    // accepts.
    const fs::path probe = fs::path(dir) / ".tessaly-write-test";
    {
        std::ofstream out(probe);
        // errno holds the reason left by the failed open.
        if (!out) return orvane::StudioError{kErrorDomain, kExitOutput, "cannot write into " + dir + ": " + std::strerror(errno)};
    }
    // A failure to remove the probe is ignored, since the folder has already taken a file.
    fs::remove(probe, error);
    return orvane::Done{};
}

int runAnalysis(const CommandLine& command, const char* argv0)
{
    if (const auto ok = checkVideo(command.options.videoPath); !ok) return fail(ok.error());
    if (const auto ok = prepareOutput(command.options.outputDir); !ok) return fail(ok.error());

    AnalysisOptions options = command.options;
    options.executablePath = argv0;
    Progress progress(stderr);
    auto outcome = analyzeVideo(options, progress);
    if (!outcome) return fail(outcome.error());

    progress.beginStage("write", 0.98, 1.0);
    const auto document = planDocument(outcome->plan);
    const std::string planPath = (fs::path(options.outputDir) / "plan.json").string();
    if (const auto written = writeDocumentAtomically(document, planPath); !written) return fail(written.error());
    progress.finish();

    // "timing <stage> <wall s> <real-time factor> <cpu s>" per stage and the diarization mode, for
    // benchmarks and the curious.
    const double audioSeconds = outcome->plan.media.durationSeconds;
    StageTiming total{"total"};
    auto report = [&](const StageTiming& timing) {
        // Real-time factor is audio seconds over wall seconds. For example, 3600 s of audio in 120
        // s of wall time prints 30.0. A zero wall time prints 0.
        std::fprintf(stderr, "timing %s %.3f %.1f %.3f\n", timing.stage.c_str(), timing.wallSeconds,
                     timing.wallSeconds > 0 ? audioSeconds / timing.wallSeconds : 0.0, timing.cpuSeconds);
    };
    for (const auto& timing : outcome->timings) {
        total.wallSeconds += timing.wallSeconds;
        total.cpuSeconds += timing.cpuSeconds;
        report(timing);
    }
    report(total);
    std::fprintf(stderr, "diarization %s\n", outcome->plan.diarization.perMicrophone ? "per-microphone" : "mixed");

    // An indent of 2 is used, and invalid UTF-8 in strings is replaced instead of throwing.
    if (command.printJson) std::cout << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return kExitOk;
}

} // namespace

int main(int argc, char** argv)
{
    // Limits FFmpeg's own logging to errors, so it does not mix with progress output.
    av_log_set_level(AV_LOG_ERROR);
    try {
        const auto command = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (!command) return fail(command.error());
        switch (command->action) {
        case CommandLine::Action::help:
            std::cout << usageText();
            return kExitOk;
        case CommandLine::Action::version:
            std::cout << "tessaly " << TESSALY_VERSION << '\n';
            return kExitOk;
        case CommandLine::Action::analyze:
            return runAnalysis(command.value(), argv[0]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tessaly: internal error: %s\n", error.what());
    }
    // Reached after an escaped exception, or if the switch handles no action.
    return kExitAnalysis;
}
