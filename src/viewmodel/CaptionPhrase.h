#pragma once

#include <string>

namespace orvane {

// The caption under the preview: the current word between the words before and after it in its
// block of five.
struct CaptionPhrase {
    std::string prefix;
    std::string highlighted;
    std::string suffix;

    bool operator==(const CaptionPhrase&) const = default;
};

} // namespace orvane
