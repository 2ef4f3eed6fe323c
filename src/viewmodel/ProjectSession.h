#pragma once

#include "AtomicFile.h"
#include "MissingSources.h"
#include "ProjectDocument.h"
#include "ProjectEditing.h"
#include "StudioProject.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
    // The episode's files (after the recording) not on disk when it was opened; no turn shows them.
    std::vector<std::string> missingFiles;
};

// What the studio shows of a session: the analysis with the edits laid over it, and the turns on a
// missing camera file shown by another camera.
inline StudioProject shownProject(const ProjectSession& session)
{
    StudioProject shown = applyEdits(session.base, session.document.edits);
    shown.cameraSegments = coverMissingCameras(std::move(shown.cameraSegments), shown.sources, session.missingFiles);
    return shown;
}

} // namespace orvane
