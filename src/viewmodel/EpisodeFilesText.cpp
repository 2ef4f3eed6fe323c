/*
 * Builds the status-line fragments about an episode recorded as several files: files the analysis
 * left out with their reasons, files missing on opening, and the title that names one file by its
 * role. Each file appears by its escaped file name alone, and empty input gives an empty string,
 * so the status line is left unchanged.
 */
#include "EpisodeFilesText.h"

#include "EpisodeCameras.h"
#include "FileNameText.h"

#include <QStringList>

#include <filesystem>

namespace orvane {
namespace {

QString nameOf(const std::string& path) { return statusPathText(std::filesystem::path(path).filename()); }

} // namespace

QString refusedFilesText(const std::vector<RefusedSource>& refused)
{
    if (refused.empty()) return {};
    QStringList files;
    for (const RefusedSource& file : refused)
        files << QStringLiteral("%1 (%2)").arg(nameOf(file.path), QString::fromStdString(file.reason));
    return QStringLiteral(" \u00B7 left out ") + files.join(QStringLiteral(", "));
}

QString sourceFileTitle(const std::vector<EpisodeSource>& sources, const std::string& path)
{
    const auto cameras = cameraFiles(sources);
    // Camera numbers count from 1 in the order cameraFiles returns, so the path at index 2 reads
    // "CAM 3 file close2.mp4". Any path that matches no camera, including one absent from
    // `sources`, is titled a sound file.
    for (std::size_t i = 0; i < cameras.size(); ++i)
        if (cameras[i]->path == path) return QStringLiteral("CAM %1 file %2").arg(i + 1).arg(nameOf(path));
    return QStringLiteral("sound file %1").arg(nameOf(path));
}

QString missingFilesText(const std::vector<EpisodeSource>& sources, const std::vector<std::string>& missing)
{
    if (missing.empty()) return {};
    QStringList files;
    for (const std::string& path : missing) files << sourceFileTitle(sources, path);
    // Picks the grammar from the count: one file gives "X is missing (Locate… to find it)", two
    // give "X, Y are missing (Locate… to find them)".
    const bool one = missing.size() == 1;
    return QStringLiteral(" \u00B7 %1 %2 missing (Locate\u2026 to find %3)")
        .arg(files.join(QStringLiteral(", ")), one ? QStringLiteral("is") : QStringLiteral("are"),
             one ? QStringLiteral("it") : QStringLiteral("them"));
}

} // namespace orvane
