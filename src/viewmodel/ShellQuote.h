#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Quotes one argument for pasting into a POSIX shell so that it stays one word and nothing in it
// is expanded: double quotes when nothing inside them would be special, otherwise single quotes
// with each ' written as '\''.
std::string shellQuote(std::string_view argument);

// The hand-run analysis command for a video path.
std::string analysisCommandText(std::string_view videoPath);

} // namespace orvane
