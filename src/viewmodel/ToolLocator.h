#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// What the analysis tool search looks at. Held as a value so tests decide every input; the
// studio builds it from the running process with fromProcess().
struct ToolLocatorEnvironment {
    std::optional<std::string> tessalyCli;  // TESSALY_CLI; absent when unset
    std::optional<std::string> path;        // PATH; absent when unset
    // Folders the studio ships the tool in, in search order: the installed libexec folder beside
    // the binary's prefix, then the binary's own folder (where the build tree puts it).
    std::vector<std::filesystem::path> resourceDirs;

    static ToolLocatorEnvironment fromProcess();
};

inline constexpr const char* kToolName = "tessaly";
// Searched instead of PATH when PATH is not set at all.
inline constexpr const char* kFallbackToolPath = "/usr/local/bin:/opt/homebrew/bin";

// Every place the tool may be, in search order.
std::vector<std::filesystem::path> toolCandidates(const ToolLocatorEnvironment& environment);

// The first candidate that is a regular file the current user may execute, made absolute.
std::optional<std::filesystem::path> locateCLI(const ToolLocatorEnvironment& environment);

} // namespace orvane
