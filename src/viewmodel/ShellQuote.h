#pragma once

#include "EpisodeFiles.h"

#include <string>
#include <string_view>

namespace orvane {

// Quotes one argument for pasting into a POSIX shell so that it stays one word and nothing in it
// is expanded: double quotes when nothing inside them would be special, otherwise single quotes
// with each ' written as '\''.
std::string shellQuote(std::string_view argument);

// The hand-run analysis command for a set of files: the recording and, for an episode recorded as
// several files, its other camera files and its sound files.
std::string analysisCommandText(const EpisodeFiles& files);

} // namespace orvane
