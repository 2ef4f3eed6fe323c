/*
 * Builds the analysis tool's command line from an episode's files. The recording comes first, then
 * each angle and sound behind its own flag, then the fixed output options.
 */
#include "AnalysisArguments.h"

#include <QFile>

namespace orvane {
namespace {

// decodeName turns the native file-name bytes into a QString.
QString pathText(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

} // namespace

QStringList analysisArguments(const EpisodeFiles& files, const std::filesystem::path& outputDirectory)
{
    QStringList arguments{QStringLiteral("analyze"), pathText(files.recording)};
    for (const auto& angle : files.angles) arguments << QStringLiteral("--angle") << pathText(angle);
    for (const auto& sound : files.sounds) arguments << QStringLiteral("--sound") << pathText(sound);
    arguments << QStringLiteral("--out") << pathText(outputDirectory) << QStringLiteral("--top") << QStringLiteral("6")
              << QStringLiteral("--json");
    return arguments;
}

} // namespace orvane
