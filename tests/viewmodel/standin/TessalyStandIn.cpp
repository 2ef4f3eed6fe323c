// A stand-in for the analysis tool, so the studio's pipeline runs in tests without the analyser.
//
//   tessaly analyze VIDEO [--angle FILE]... [--sound FILE]... --out DIR --top N --json
//       STANDIN_ARGS_FILE  write the arguments it was given there, one per line
//       STANDIN_PLAN       copy this file to DIR/plan.json (no plan when unset)
//       STANDIN_EXIT       exit with this status (default 0)
//       STANDIN_PID_FILE   write its process id there
//       STANDIN_SLEEP_MS   wait this long before answering
//       STANDIN_IGNORE_TERM  ignore SIGTERM, so only a kill ends it
//   tessaly pieces N        N short lines on standard output, one write each
//   tessaly flood-stderr MB MB megabytes of noise on standard error, then "stdout-ok"
//   tessaly exit CODE       some standard output, then exit with CODE
//   tessaly progress        progress lines among noise on standard error
//   tessaly crash           ends by a signal after writing standard output

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

#include <unistd.h>

namespace {

void writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written <= 0) std::exit(90);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

const char* environment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

int analyze(int argc, char** argv)
{
    if (const char* argsFile = environment("STANDIN_ARGS_FILE")) {
        std::ofstream out(argsFile);
        for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
    }
    // The studio's own arguments: the files, then "--out DIR --top N --json" last.
    if (argc < 8 || (argc - 8) % 2 != 0 || std::string_view(argv[argc - 5]) != "--out") return 64;
    if (const char* pidFile = environment("STANDIN_PID_FILE")) std::ofstream(pidFile) << ::getpid() << '\n';
    if (environment("STANDIN_IGNORE_TERM")) std::signal(SIGTERM, SIG_IGN);
    if (const char* sleepMs = environment("STANDIN_SLEEP_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(sleepMs)));
    writeAll(2, "progress 0.25 Decoding audio\nprogress 0.75 Ranking highlights\n");

    // Like the tool, the output folder exists from the start of the run, also when it fails.
    const std::filesystem::path outDir = argv[argc - 4];
    std::filesystem::create_directories(outDir);
    if (const char* plan = environment("STANDIN_PLAN")) {
        // A new plan replaces the one an earlier run left, as the tool does.
        std::filesystem::copy_file(plan, outDir / "plan.json", std::filesystem::copy_options::overwrite_existing);
        std::ifstream in(plan);
        writeAll(1, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    const char* status = environment("STANDIN_EXIT");
    return status ? std::atoi(status) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;

    if (mode == "analyze") return analyze(argc, argv);
    if (mode == "pieces") {
        for (int i = 0; i < count; ++i) {
            writeAll(1, "piece " + std::to_string(i) + "\n");
            if (i % 16 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return 0;
    }
    if (mode == "flood-stderr") {
        const std::string chunk(64 * 1024, 'e');
        for (int i = 0; i < count * 16; ++i) writeAll(2, chunk);
        writeAll(1, "stdout-ok");
        return 0;
    }
    if (mode == "exit") {
        writeAll(1, "partial output\n");
        return count;
    }
    if (mode == "progress") {
        writeAll(2, "starting\nprogress 0.1 Decoding audio\n" + std::string(4096, 'x') + " progress 0.2 hidden\n");
        writeAll(2, "progress 0.");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        writeAll(2, "5 Voice cleanup\nprogress nan broken\nprogress 1 Done");
        return 0;
    }
    if (mode == "crash") {
        writeAll(1, "before crash\n");
        std::raise(SIGKILL);
    }
    return 64;
}
