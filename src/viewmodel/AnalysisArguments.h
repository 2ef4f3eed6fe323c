#pragma once

#include "EpisodeFiles.h"

#include <QStringList>

#include <filesystem>

namespace orvane {

// The analysis tool's arguments for a set of files: "analyze RECORDING [--angle FILE]...
// [--sound FILE]... --out DIR --top 6 --json".
QStringList analysisArguments(const EpisodeFiles& files, const std::filesystem::path& outputDirectory);

} // namespace orvane
