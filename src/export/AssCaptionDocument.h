#pragma once

#include "CaptionLook.h"
#include "ClipCaptions.h"

#include <string>
#include <vector>

// The burned-in captions of a vertical clip as an ASS subtitle document for a 1080 x 1920 picture,
// in the clip's caption look (by default one phrase at a time, the word being said underlined in the
// studio's vermilion, Inter bold, white with a dark outline), kept inside the part of the picture
// the short-video platforms leave free. The export burns it in and the preview draws it, both
// through libass; the same document opens in any subtitle editor.
namespace orvane {

// The text of one word as ASS event text that shows it literally: braces and backslashes cannot
// start override tags or line breaks.
std::string escapeAssText(const std::string& text);

// faceFramed: the clip's crop follows a face (see captionLayout).
std::string buildAssCaptionDocument(const std::vector<CaptionPhraseTiming>& phrases, const CaptionLook& look = {},
                                    bool faceFramed = false);

// The phrases as the look shows them: each phrase cut into its style's groups (captionGroupSizes),
// a group shown from its first word's start to its last word's end.
std::vector<CaptionPhraseTiming> captionGroupTimings(const std::vector<CaptionPhraseTiming>& phrases, CaptionStyle style);

} // namespace orvane
