#include "QtUrlOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace orvane {
namespace {

// xdg-open starts (and Qt reports success) even when no program takes mailto: links, and then
// opens nothing. Ask the desktop's MIME database first; without xdg-mime, trust the launcher.
bool askDesktopForMailProgram()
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

// Asked once a run: the query can take seconds and runs on the window's thread.
bool desktopHasMailProgram()
{
    static const bool answer = askDesktopForMailProgram();
    return answer;
}

} // namespace

bool QtUrlOpener::openUrl(const QUrl& url)
{
    if (url.scheme() == QLatin1String("mailto") && !desktopHasMailProgram())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace orvane
