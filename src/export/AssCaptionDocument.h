#pragma once

#include "ClipCaptions.h"

#include <string>
#include <vector>

// The burned-in captions of a vertical clip as an ASS subtitle document for a 1080 x 1920 picture:
// one phrase at a time, the word being said underlined in the studio's vermilion, Inter bold, white
// with a dark outline, kept inside the part of the picture the short-video platforms leave free.
// The same document opens in any subtitle editor.
namespace orvane {

// The caption area: nothing in the bottom 320 rows or within 60 px of the sides, where the
// platforms draw their own buttons.
inline constexpr int kCaptionSafeSide = 60;
inline constexpr int kCaptionSafeBottom = 320;
inline constexpr const char* kCaptionFontFamily = "Inter";

// The text of one word as ASS event text that shows it literally: braces and backslashes cannot
// start override tags or line breaks.
std::string escapeAssText(const std::string& text);

std::string buildAssCaptionDocument(const std::vector<CaptionPhraseTiming>& phrases);

} // namespace orvane
