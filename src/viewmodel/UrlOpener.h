#pragma once

#include <QUrl>

namespace orvane {

// Hands a link to the desktop (a mailto: link opens the user's mail program).
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // True when the desktop accepted the link.
    virtual bool openUrl(const QUrl& url) = 0;
};

} // namespace orvane
