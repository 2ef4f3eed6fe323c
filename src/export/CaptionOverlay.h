#pragma once

#include "CaptionLook.h"
#include "ClipCaptions.h"
#include "Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvane {

// The burned-in captions of one export: their ASS document in a temporary file, drawn by
// libavfilter's `ass` filter (libass). The file goes away with the overlay.
class CaptionOverlay {
public:
    static Result<CaptionOverlay> write(const std::vector<CaptionPhraseTiming>& phrases, const CaptionLook& look = {},
                                        bool faceFramed = false);

    CaptionOverlay(CaptionOverlay&& other) noexcept;
    CaptionOverlay& operator=(CaptionOverlay&& other) noexcept;
    CaptionOverlay(const CaptionOverlay&) = delete;
    CaptionOverlay& operator=(const CaptionOverlay&) = delete;
    ~CaptionOverlay();

    const std::filesystem::path& documentPath() const { return path_; }
    // The filter graph, [in] to [out], that draws the captions over a composed frame.
    std::string filterDescription() const;

private:
    explicit CaptionOverlay(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
};

// Text for one value inside a filter graph description: escaped for the option parser, then quoted
// for the graph parser, so any path arrives as written.
std::string filterGraphValue(const std::string& value);

// The family that renders captions asked for in `family`. When that font is not installed, says once
// (for each family) on standard error which installed family stands in for it.
std::string captionFontFamilyInUse(const std::string& family = kCaptionFontFamily);
// Whether fontconfig has a font of this family (any case), so it needs no stand-in.
bool captionFontInstalled(const std::string& family);

} // namespace orvane
