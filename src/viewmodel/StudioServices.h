#pragma once

#include "Clipboard.h"
#include "MediaPlayerFactory.h"
#include "StudioDialogs.h"
#include "UrlOpener.h"

#include <memory>

namespace orvane {

// The collaborators the view model talks to outside itself. Shared pointers, so a test keeps a
// handle on the fakes it passes in. A member left empty is filled with the Qt implementation.
struct StudioServices {
    std::shared_ptr<StudioDialogs> dialogs;
    std::shared_ptr<Clipboard> clipboard;
    std::shared_ptr<UrlOpener> urlOpener;
    std::shared_ptr<MediaPlayerFactory> mediaPlayers;

    // Returns these services with every empty member set to its Qt implementation.
    StudioServices withQtDefaults() const;
};

} // namespace orvane
