#pragma once

#include "Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvane {

// A file or folder an export reads from, and the words a message names it with.
struct ExportInput {
    std::filesystem::path path;
    std::string role; // "the source recording"
};

// Fails, with a sentence for the user, when writing to destination would replace one of the inputs
// or put the file inside an input folder. Files are compared by device and inode, so another
// spelling, a relative path, a symbolic or a hard link to an input is caught too. Inputs that do
// not exist are ignored. A destination that exists and is not a regular file (a folder, a device,
// a named pipe) is refused too. Every export calls this before it writes anything.
Status checkExportDestination(const std::filesystem::path& destination, const std::vector<ExportInput>& inputs);

} // namespace orvane
