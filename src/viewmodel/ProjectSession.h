#pragma once

#include "AtomicFile.h"
#include "ProjectDocument.h"
#include "StudioProject.h"

#include <filesystem>
#include <optional>

namespace orvane {

// The episode being edited: its document (recording, plan, edits), the project mapped from the
// plan before any edit, and where it is saved. The sample and an episode loaded without the
// analysis tool have no file: their edits live in memory only.
struct ProjectSession {
    std::optional<std::filesystem::path> file;
    ProjectDocument document;
    StudioProject base;
    // The project as last shown, to notice when someone replaced it outside the session.
    StudioProject shown;
    // The file as this studio last read or wrote it. A different file on disk at save time means
    // another window saved it since.
    std::optional<FileStamp> diskStamp;
};

} // namespace orvane
