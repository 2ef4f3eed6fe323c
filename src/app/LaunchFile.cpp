/*
 * Turns the file name given at launch into an absolute, normalized path and checks it step by
 * step: a usable name, present, not a folder, a regular file, openable for reading. Only then is
 * it classed as a project or a recording by its extension. Each rejection goes through cannotOpen,
 * so the message always names the argument as typed, followed by the reason.
 */
#include "LaunchFile.h"

#include "ProjectDocument.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace orvane {
namespace {

StudioError cannotOpen(const QString& argument, const QString& reason)
{
    return StudioError{"File", 0,
                       QStringLiteral("Could not open %1: %2").arg(argument, reason).toStdString()};
}

} // namespace

Result<LaunchFile> checkLaunchFile(const QString& argument)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // absolute() reports failure through error instead of throwing, and an empty argument is
    // turned away here as well.
    const fs::path path = fs::absolute(fs::path(QFile::encodeName(argument).toStdString()), error).lexically_normal();
    if (error || argument.isEmpty())
        return cannotOpen(argument, QStringLiteral("not a file name"));

    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found)
        return cannotOpen(argument, QStringLiteral("no such file"));
    if (status.type() == fs::file_type::directory)
        return cannotOpen(argument, QStringLiteral("it is a folder, not a file"));
    // The missing-file and folder checks come before error is looked at, so those two cases get
    // their own wording rather than the system message.
    if (error)
        return cannotOpen(argument, QString::fromLocal8Bit(error.message().c_str()));
    if (status.type() != fs::file_type::regular)
        return cannotOpen(argument, QStringLiteral("not a regular file"));
    // Opening it is the only sure test of read permission (root, ACLs, a file a mount refuses).
    errno = 0;
    // errno is cleared just before, so a zero after a failed open means no system reason was left
    // and the generic wording is used.
    if (!std::ifstream(path, std::ios::binary))
        return cannotOpen(argument, errno ? QString::fromLocal8Bit(std::strerror(errno)).toLower()
                                          : QStringLiteral("it cannot be read"));

    const QString extension = QString::fromStdString(path.extension().string());
    // Any other extension, or none at all, counts as a recording.
    const bool project = extension.compare(QLatin1String(kProjectFileExtension), Qt::CaseInsensitive) == 0;
    return LaunchFile{path, project ? LaunchFile::Kind::project : LaunchFile::Kind::recording};
}

} // namespace orvane
