#pragma once

#include "Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvane {

// Captions drawn by libass itself, the way the export's `ass` filter draws them, onto a transparent
// picture of any size: the live preview shows exactly what will be burned in, scaled to its box.
struct CaptionPicture {
    int width = 0;
    int height = 0;
    // Premultiplied 0xAARRGGBB per pixel, row after row (the layout of QImage's ARGB32_Premultiplied).
    std::vector<std::uint32_t> pixels;
};

class AssCaptionRenderer {
public:
    // Fonts come from fontconfig, as for the export.
    static Result<AssCaptionRenderer> open();

    AssCaptionRenderer(AssCaptionRenderer&&) noexcept;
    AssCaptionRenderer& operator=(AssCaptionRenderer&&) noexcept;
    ~AssCaptionRenderer();

    // An ASS document (buildAssCaptionDocument) replaces the one drawn.
    Status setDocument(const std::string& document);
    // The captions at `seconds` into the document, on a picture of the given size. `changed` says
    // whether it differs from the last one drawn (libass's own change detection).
    CaptionPicture render(double seconds, int width, int height, bool* changed = nullptr);

private:
    struct Parts;
    explicit AssCaptionRenderer(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

} // namespace orvane
