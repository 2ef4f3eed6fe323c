/*
 * Each empty service in a copy is filled with its Qt implementation. Callers and tests then supply
 * only the collaborators they replace, and members already set are kept as given.
 */
#include "StudioServices.h"

#include "QtClipboard.h"
#include "QtMediaPlayerFactory.h"
#include "QtStudioDialogs.h"
#include "QtUrlOpener.h"

namespace orvane {

StudioServices StudioServices::withQtDefaults() const
{
    StudioServices filled = *this;
    if (!filled.dialogs) {
        filled.dialogs = std::make_shared<QtStudioDialogs>();
    }
    if (!filled.clipboard) {
        filled.clipboard = std::make_shared<QtClipboard>();
    }
    if (!filled.urlOpener) {
        filled.urlOpener = std::make_shared<QtUrlOpener>();
    }
    if (!filled.mediaPlayers) {
        filled.mediaPlayers = std::make_shared<QtMediaPlayerFactory>();
    }
    return filled;
}

} // namespace orvane
