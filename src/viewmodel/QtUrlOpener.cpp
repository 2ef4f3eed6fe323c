#include "QtUrlOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace orvane {
namespace {

// xdg-open starts (and Qt reports success) even when no program takes mailto: links, and then
// opens nothing. Ask the desktop's MIME database first; without xdg-mime, trust the launcher.
bool desktopHasMailProgram()
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto")});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished();
        return true;
    }
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

bool QtUrlOpener::openUrl(const QUrl& url)
{
    if (url.scheme() == QLatin1String("mailto") && !desktopHasMailProgram())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace orvane
