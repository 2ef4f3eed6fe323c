/*
 * Declares the UrlOpener that hands URLs to the desktop, refusing mailto: links when no mail
 * program is set.
 */
#pragma once

#include "UrlOpener.h"

namespace orvane {

// QDesktopServices::openUrl.
class QtUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override;
};

} // namespace orvane
