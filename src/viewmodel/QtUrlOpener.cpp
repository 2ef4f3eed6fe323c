#include "QtUrlOpener.h"

#include <QDesktopServices>

namespace orvane {

bool QtUrlOpener::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace orvane
