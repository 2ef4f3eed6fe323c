/*
 * Converts paths to Qt file names in the local file-name encoding and saves documents through
 * QSaveFile.
 */
#include "DocumentFile.h"

#include <QFile>
#include <QSaveFile>

namespace orvane {

QString fileNameText(const std::filesystem::path& path)
{
    return QFile::decodeName(path.filename().c_str());
}

std::optional<QString> saveDocument(const std::filesystem::path& destination, std::string_view document)
{
    QSaveFile file(QFile::decodeName(destination.c_str()));
    const auto size = static_cast<qint64>(document.size());
    // Whichever step fails, its error text is returned; without commit() the destination is left
    // as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(document.data(), size) != size || !file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

} // namespace orvane
