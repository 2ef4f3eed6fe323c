// Support notes: kept in a local log, then handed to the user's mail program.
#include "StudioViewModel.h"

#include "MailLink.h"
#include "SupportNoteLog.h"

#include <QDateTime>
#include <QUrl>

namespace orvane {

std::optional<std::filesystem::path> StudioViewModel::submitSupportNote(const QString& note)
{
    const QString trimmed = note.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const auto logFile = supportLogPath();
    if (!logFile) return std::nullopt;

    const std::string text = trimmed.toStdString();
    const bool saved = appendToSupportLog(*logFile, supportLogEntry(text, QDateTime::currentDateTimeUtc()));

    // The mail goes out either way; only a note that reached the log is confirmed, so one that
    // did not stays in the sheet's editor.
    const QUrl link = QUrl::fromEncoded(QByteArray::fromStdString(supportMailLink(text)), QUrl::StrictMode);
    supportMailOpened_ = link.isValid() && services().urlOpener->openUrl(link);

    if (!saved) return std::nullopt;
    return logFile;
}

} // namespace orvane
