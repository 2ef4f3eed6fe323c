#pragma once

#include <string>

namespace orvane {

// One caption on screen: seconds from the start of the programme, up to two lines of text
// (separated by one '\n'), and the speaker's label when it is known ("Speaker A").
struct CaptionCue {
    double start = 0;
    double end = 0;
    std::string text;
    std::string speaker;
};

} // namespace orvane
