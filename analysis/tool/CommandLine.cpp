/*
 * Turns the tool's argument list into a CommandLine. A help or version request wins wherever it
 * appears; otherwise the first argument must be "analyze", followed by options and exactly one
 * video path. Each option's value is checked as it is consumed. Any problem returns a usage error
 * with the usage exit status and a pointer to the help text. Defaults that depend on the machine
 * or the input are filled in around the loop: threads from the core count, and the output folder
 * from the video's file name.
 */
#include "CommandLine.h"

#include "ExitCodes.h"

#include <charconv>
#include <filesystem>
#include <thread>

namespace orvane::tessaly {

namespace {

constexpr int kMaxTopClips = 100;
constexpr unsigned kMaxThreads = 64;

// Every command-line failure goes out with kExitUsage, and the suffix sends the user to the help
// text.
StudioError usageError(const std::string& message) { return {kErrorDomain, kExitUsage, message + " (see tessaly --help)"}; }

// Accepts only text that is entirely a decimal number from 1 to limit. "12" passes; "12x" fails
// because end stops before the last character; "0" and "-3" fail the range check. value may
// already hold the parsed number when false comes back, but callers return an error then anyway.
bool parsePositive(const std::string& text, int limit, int& value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && value >= 1 && value <= limit;
}

} // namespace

std::string usageText()
{
    return "Usage: tessaly analyze VIDEO [--angle FILE]... [--sound FILE]... [--out DIR] [--top N] [--threads N] [--json]\n"
           "       tessaly --help | --version\n"
           "\n"
           "Analyses a multi-camera podcast recording on this machine: cleans the voice track,\n"
           "follows who speaks and maps speakers to cameras, transcribes with word times and\n"
           "ranks highlight clips. Writes DIR/plan.json and DIR/clean.wav.\n"
           "\n"
           "  --angle FILE  another camera of the same episode (repeatable), lined up with VIDEO by sound\n"
           "  --sound FILE  a sound recorder or microphone file of the episode (repeatable); its tracks\n"
           "                then tell the voices apart\n"
           "  --out DIR     output folder, created if needed (default: VIDEO's name + \"-tessaly\")\n"
           "  --top N       number of highlight clips (default 6)\n"
           "  --threads N   speech recognition threads (default: all cores)\n"
           "  --json        also print the plan on standard output\n"
           "\n"
           "Progress goes to standard error as lines \"progress <fraction 0..1> <stage>\".\n"
           "Exit status: 0 done, 2 bad command line, 3 unreadable video or no audio,\n"
           "4 output not writable, 5 analysis failed (for example no speech model).\n";
}

Result<CommandLine> parseCommandLine(const std::vector<std::string>& args)
{
    CommandLine command;
    for (const auto& arg : args) {
        // -h or --help anywhere returns at once with the default action, help, so "tessaly analyze
        // --bogus -h" shows help rather than an error.
        if (arg == "--help" || arg == "-h") return command;
        if (arg == "--version") {
            command.action = CommandLine::Action::version;
            return command;
        }
    }
    // An empty argument list is an error, not a request for help.
    if (args.empty()) return usageError("missing command");
    if (args[0] != "analyze") return usageError("unknown command '" + args[0] + "'");

    command.action = CommandLine::Action::analyze;
    // hardware_concurrency may report 0 when the count is unknown, so max keeps at least one
    // thread; --threads overrides this default.
    command.options.threads = std::max(1u, std::thread::hardware_concurrency());
    bool haveVideo = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Consumes the following argument as this option's value by advancing i, so the value is
        // never read again as an option or as the video. It fails only when the option comes last,
        // so "--out --json" takes "--json" as the folder.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--out") {
            if (!value(command.options.outputDir) || command.options.outputDir.empty()) return usageError("--out needs a folder");
        } else if (arg == "--top") {
            // Without --top, topClips keeps the default of 6 from AnalysisOptions.
            if (!value(text) || !parsePositive(text, kMaxTopClips, command.options.topClips))
                return usageError("--top needs a whole number from 1 to " + std::to_string(kMaxTopClips));
        } else if (arg == "--threads") {
            int threads = 0;
            if (!value(text) || !parsePositive(text, static_cast<int>(kMaxThreads), threads))
                return usageError("--threads needs a whole number from 1 to " + std::to_string(kMaxThreads));
            command.options.threads = static_cast<unsigned>(threads);
        } else if (arg == "--angle" || arg == "--sound") {
            if (!value(text) || text.empty()) return usageError(arg + " needs a file");
            (arg == "--angle" ? command.options.anglePaths : command.options.soundPaths).push_back(text);
        } else if (arg == "--json") {
            command.printJson = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option '" + arg + "'");
        } else if (!haveVideo) {
            command.options.videoPath = arg;
            haveVideo = true;
        } else {
            return usageError("more than one video given ('" + arg + "')");
        }
    }
    // The empty check catches an empty string passed as the video.
    if (!haveVideo || command.options.videoPath.empty()) return usageError("analyze needs a VIDEO");
    // stem drops the folders and the last extension, so "/rec/ep12.final.mp4" gives
    // "ep12.final-tessaly", relative to the current folder.
    if (command.options.outputDir.empty())
        command.options.outputDir = std::filesystem::path(command.options.videoPath).stem().string() + "-tessaly";
    return command;
}

} // namespace orvane::tessaly
