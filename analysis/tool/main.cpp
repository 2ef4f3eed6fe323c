/*
 * Command-line entry of the analysis tool: it parses the arguments, then prints usage, prints the
 * version, or runs an analysis. An analysis first checks every input path, then claims the output
 * folder and hands its two clean-track paths to analyzeVideo, which reports progress on stderr.
 * Only after the plan document is committed to the folder do the notices, the stage timings and
 * the diarization mode go to stderr, and with printJson the document also goes to stdout. Each
 * failure prints one "tessaly: " line and exits with that error's code.
 */
#include "Analysis.h"
#include "CommandLine.h"
#include "ExitCodes.h"
#include "OutputFolder.h"
#include "PlanWriter.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>

extern "C" {
#include <libavutil/log.h>
}

namespace fs = std::filesystem;
using namespace orvane::tessaly;

namespace {

// Turns any error into one stderr line and its code as the exit status, so each failure path is a
// single return.
int fail(const orvane::StudioError& error)
{
    std::fprintf(stderr, "tessaly: %s\n", error.message.c_str());
    return static_cast<int>(error.code);
}

orvane::Status checkVideo(const std::string& path)
{
    std::error_code error;
    // With the error_code overload a path that cannot be read yields an unknown status instead of
    // throwing, which fs::exists treats as absent.
    const auto status = fs::status(path, error);
    if (!fs::exists(status)) return orvane::StudioError{kErrorDomain, kExitInput, "no such file: " + path};
    if (fs::is_directory(status)) return orvane::StudioError{kErrorDomain, kExitInput, path + " is a folder, not a video"};
    return orvane::Done{};
}

int runAnalysis(const CommandLine& command, const char* argv0)
{
    // The main video, then the angles, then the sounds; the first bad path stops the run before
    // the output folder is claimed.
    if (const auto ok = checkVideo(command.options.videoPath); !ok) return fail(ok.error());
    for (const auto& paths : {command.options.anglePaths, command.options.soundPaths})
        for (const auto& path : paths)
            if (const auto ok = checkVideo(path); !ok) return fail(ok.error());
    auto folder = OutputFolder::claim(command.options.outputDir);
    if (!folder) return fail(folder.error());

    AnalysisOptions options = command.options;
    // findSpeechModel resolves this path to look for the model under the tool's install prefix.
    options.executablePath = argv0;
    options.cleanWavPath = folder->pendingCleanWavPath();
    options.cleanWavPlannedPath = folder->cleanWavPath();
    Progress progress(stderr);
    const auto began = std::chrono::steady_clock::now();
    auto outcome = analyzeVideo(options, progress);
    // The wall time of the whole analysis, kept apart from the per-stage timings so overlapping
    // stages are not counted twice.
    const double analysisSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (!outcome) return fail(outcome.error());

    // Writing takes the last 2 % of the progress bar.
    progress.beginStage("write", 0.98, 1.0);
    const auto document = planDocument(outcome->plan);
    if (const auto written = folder->commit(document); !written) return fail(written.error());
    progress.finish();

    // Notices are printed only once the plan is safely committed, so a failed write shows only its
    // error.
    for (const auto& notice : outcome->notices) std::fprintf(stderr, "tessaly: %s\n", notice.c_str());
    // "timing <stage> <wall s> <real-time factor> <cpu s>" per stage and the diarization mode, for
    // benchmarks and the curious.
    const double audioSeconds = outcome->plan.media.durationSeconds;
    StageTiming total{"total"};
    auto report = [&](const StageTiming& timing) {
        // The real-time factor is audio seconds per wall second, so 600 s of audio analysed in 30
        // s prints 20.0; a zero wall time prints 0.0 rather than dividing by zero.
        std::fprintf(stderr, "timing %s %.3f %.1f %.3f\n", timing.stage.c_str(), timing.wallSeconds,
                     timing.wallSeconds > 0 ? audioSeconds / timing.wallSeconds : 0.0, timing.cpuSeconds);
    };
    // The clean track is written beside the other stages, so the whole is less than their sum.
    total.wallSeconds = analysisSeconds;
    for (const auto& timing : outcome->timings) {
        // The total's CPU time is the sum over stages, while its wall time is the single
        // measurement above.
        total.cpuSeconds += timing.cpuSeconds;
        report(timing);
    }
    report(total);
    std::fprintf(stderr, "diarization %s\n", outcome->plan.diarization.perMicrophone ? "per-microphone" : "mixed");

    // Invalid UTF-8 in the document is replaced instead of making dump throw.
    if (command.printJson) std::cout << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return kExitOk;
}

} // namespace

int main(int argc, char** argv)
{
    // A file-size limit (ulimit -f) then fails the write with EFBIG, reported like a full disk,
    // instead of killing the process without a word and leaving its files behind.
    std::signal(SIGXFSZ, SIG_IGN);
    // Keeps libav to its errors, so its messages don't mix with the progress lines.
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
    return kExitAnalysis;
}
