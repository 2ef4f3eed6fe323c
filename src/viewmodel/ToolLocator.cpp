/*
 * Searches for the analysis tool in a fixed order: an explicit `TESSALY_CLI` path, the studio's
 * own resource folders, then each PATH folder, and returns the first executable regular file
 * found. The environment is read once into a value by `fromProcess`, so the search itself works
 * only on that value.
 */
#include "ToolLocator.h"

#include <QCoreApplication>
#include <QString>

#include <unistd.h>

namespace orvane {
namespace {

std::optional<std::string> environmentValue(const char* name)
{
    // Keeps unset apart from set-but-empty: only an unset PATH uses the fallback folders, while an
    // empty PATH searches none.
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qgetenv(name).toStdString();
}

bool isExecutableFile(const std::filesystem::path& candidate)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0;
}

} // namespace

ToolLocatorEnvironment ToolLocatorEnvironment::fromProcess()
{
    ToolLocatorEnvironment environment;
    environment.tessalyCli = environmentValue("TESSALY_CLI");
    environment.path = environmentValue("PATH");
    // Without an application instance no binary folder is known, so no resource folders are
    // searched.
    if (QCoreApplication::instance()) {
        const std::filesystem::path binaryDir = QCoreApplication::applicationDirPath().toStdString();
        environment.resourceDirs = {(binaryDir / ".." / "libexec" / "orvane").lexically_normal(), binaryDir};
    }
    return environment;
}

std::vector<std::filesystem::path> toolCandidates(const ToolLocatorEnvironment& environment)
{
    std::vector<std::filesystem::path> candidates;
    // An empty `TESSALY_CLI` is treated as unset.
    if (environment.tessalyCli && !environment.tessalyCli->empty()) candidates.emplace_back(*environment.tessalyCli);
    for (const auto& dir : environment.resourceDirs) candidates.push_back(dir / kToolName);

    const std::string searchPath = environment.path.value_or(kFallbackToolPath);
    std::string::size_type begin = 0;
    // `<=` lets the last entry after the final colon be read, and empty entries are skipped:
    // "/a::/b" gives /a/tessaly and /b/tessaly.
    while (begin <= searchPath.size()) {
        auto end = searchPath.find(':', begin);
        if (end == std::string::npos) end = searchPath.size();
        if (end > begin) candidates.push_back(std::filesystem::path(searchPath.substr(begin, end - begin)) / kToolName);
        begin = end + 1;
    }
    return candidates;
}

std::optional<std::filesystem::path> locateCLI(const ToolLocatorEnvironment& environment)
{
    for (const auto& candidate : toolCandidates(environment)) {
        if (!isExecutableFile(candidate)) continue;
        std::error_code ec;
        auto absolute = std::filesystem::absolute(candidate, ec);
        // If the path cannot be made absolute, the candidate is returned as it was found.
        return ec ? candidate : absolute;
    }
    return std::nullopt;
}

} // namespace orvane
