#pragma once

#include "Result.h"

#include <QString>

#include <filesystem>

namespace orvane {

// The one file a launch may name (a double click in the file manager, `orvane FILE`).
struct LaunchFile {
    enum class Kind { project, recording };

    std::filesystem::path path; // absolute
    Kind kind = Kind::recording;
};

// Checks the named file before anything opens it: it must exist, be a regular file (not a folder)
// and be readable. A name ending in .orvane (any case) is a project; anything else is a recording to
// import, whose format the import judges. The error's message names the file as given and the reason,
// ready for the status line or standard error.
Result<LaunchFile> checkLaunchFile(const QString& argument);

} // namespace orvane
