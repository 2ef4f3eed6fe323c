/*
 * Places the support log in the user's generic data folder, formats each note as one
 * UTC-timestamped line, and appends lines to that file without rewriting earlier ones.
 */
#include "SupportNoteLog.h"

#include <QFile>
#include <QStandardPaths>

namespace orvane {

std::optional<std::filesystem::path> supportLogPath()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty()) return std::nullopt;
    // `encodeName` turns the folder into the file system's byte encoding before it becomes a path.
    return std::filesystem::path(QFile::encodeName(dataHome).toStdString()) / kSupportFolderName / kSupportLogName;
}

std::string supportLogEntry(const std::string& note, const QDateTime& submittedAt)
{
    const QString timestamp = submittedAt.toUTC().toString(Qt::ISODate);
    return "[" + timestamp.toStdString() + "] " + note + "\n";
}

bool appendToSupportLog(const std::filesystem::path& logFile, const std::string& entry)
{
    std::error_code ignored;
    // A failure here is not reported; it shows up as a failed open below.
    std::filesystem::create_directories(logFile.parent_path(), ignored);

    QFile file(QFile::decodeName(logFile.c_str()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const auto size = static_cast<qint64>(entry.size());
    // False on a short write or a failed flush, so a partly written entry counts as not saved.
    const bool written = file.write(entry.data(), size) == size && file.flush();
    file.close();
    return written;
}

} // namespace orvane
