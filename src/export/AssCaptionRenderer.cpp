/*
 * Draws an ASS caption document with libass into a cleared, premultiplied ARGB picture for the
 * preview. open starts the library and a renderer in that order. setDocument reads a document into
 * a track owned by that library. render asks libass for the bitmaps at one moment and composites
 * each of them onto the picture. Until setDocument succeeds, render returns blank pictures.
 */
#include "AssCaptionRenderer.h"

#include "Handle.h"

extern "C" {
#include <ass/ass.h>
}

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace orvane {

// The libass objects this renderer owns, plus the frame size last given to libass; width and
// height start at 0, so the first real render always sets the size.
struct AssCaptionRenderer::Parts {
    Handle<ASS_Library, ass_library_done> library;
    Handle<ASS_Renderer, ass_renderer_done> renderer;
    Handle<ASS_Track, ass_free_track> track;
    int width = 0;
    int height = 0;
};

AssCaptionRenderer::AssCaptionRenderer(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
AssCaptionRenderer::AssCaptionRenderer(AssCaptionRenderer&&) noexcept = default;
AssCaptionRenderer& AssCaptionRenderer::operator=(AssCaptionRenderer&&) noexcept = default;
AssCaptionRenderer::~AssCaptionRenderer()
{
    // The track belongs to the library: it goes first, then the renderer, then the library.
    if (parts_) {
        // Resetting these explicitly keeps the order whatever the member order is; the library
        // handle is then released by the member destructor.
        parts_->track.reset();
        parts_->renderer.reset();
    }
}

Result<AssCaptionRenderer> AssCaptionRenderer::open()
{
    auto parts = std::make_unique<Parts>();
    parts->library.reset(ass_library_init());
    if (!parts->library) return StudioError{"Tessaly", 2, "libass could not start"};
    // libass reports every font it picks; only its errors are worth a line.
    ass_set_message_cb(
        parts->library.get(),
        [](int level, const char* format, va_list arguments, void*) {
            // Only levels 0 and 1 are printed; warnings and the per-font reports at higher levels
            // are dropped.
            if (level > 1) return;
            std::fputs("libass: ", stderr);
            std::vfprintf(stderr, format, arguments);
            std::fputc('\n', stderr);
        },
        nullptr);
    parts->renderer.reset(ass_renderer_init(parts->library.get()));
    if (!parts->renderer) return StudioError{"Tessaly", 2, "libass could not make a caption renderer"};
    // As the export's filter sets them: fontconfig's fonts, no default family of our own.
    ass_set_fonts(parts->renderer.get(), nullptr, nullptr, ASS_FONTPROVIDER_AUTODETECT, nullptr, 1);
    return AssCaptionRenderer(std::move(parts));
}

Status AssCaptionRenderer::setDocument(const std::string& document)
{
    // The old track is freed first: if reading fails, no track is left and render returns blank
    // pictures.
    parts_->track.reset();
    // ass_read_memory takes a non-const buffer, so it is given a copy instead of the caller's
    // string.
    std::string bytes = document;
    parts_->track.reset(ass_read_memory(parts_->library.get(), bytes.data(), bytes.size(), nullptr));
    if (!parts_->track) return StudioError{"Tessaly", 2, "libass could not read the captions"};
    return Done{};
}

CaptionPicture AssCaptionRenderer::render(double seconds, int width, int height, bool* changed)
{
    // Negative sizes become 0. A zero width or height gives an empty picture that is reported as
    // changed and never reaches ass_set_frame_size.
    CaptionPicture picture{std::max(width, 0), std::max(height, 0), {}};
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), 0u);
    if (!parts_->track || picture.pixels.empty()) {
        if (changed) *changed = true;
        return picture;
    }
    if (width != parts_->width || height != parts_->height) {
        ass_set_frame_size(parts_->renderer.get(), width, height);
        parts_->width = width;
        parts_->height = height;
    }
    int detectChange = 0;
    // Rounded to milliseconds: 1.2345 s is drawn at 1235 ms, and NaN or infinite seconds are drawn
    // at 0.
    const long long ms = std::isfinite(seconds) ? std::llround(seconds * 1000.0) : 0;
    for (const ASS_Image* image = ass_render_frame(parts_->renderer.get(), parts_->track.get(), ms, &detectChange);
         image != nullptr; image = image->next) {
        // color is 0xRRGGBBTT, TT the transparency.
        const std::uint32_t red = (image->color >> 24) & 0xFF;
        const std::uint32_t green = (image->color >> 16) & 0xFF;
        const std::uint32_t blue = (image->color >> 8) & 0xFF;
        const std::uint32_t opacity = 255 - (image->color & 0xFF);
        for (int y = 0; y < image->h; ++y) {
            const int row = image->dst_y + y;
            if (row < 0 || row >= height) continue;
            for (int x = 0; x < image->w; ++x) {
                const int column = image->dst_x + x;
                if (column < 0 || column >= width) continue;
                const std::uint32_t coverage = image->bitmap[y * image->stride + x];
                // Coverage is scaled by the image's opacity with rounding: full coverage at
                // transparency 0x80 gives (255*127+127)/255 = 127.
                const std::uint32_t a = (coverage * opacity + 127) / 255;
                if (a == 0) continue;
                std::uint32_t& pixel = picture.pixels[static_cast<std::size_t>(row) * width + column];
                const auto over = [&](int shift, std::uint32_t source) {
                    const std::uint32_t below = (pixel >> shift) & 0xFF;
                    return ((source * a + below * (255 - a) + 127) / 255) << shift;
                };
                // Source-over in premultiplied form: alpha blends toward 255 and each colour
                // toward its own value, so half-opaque white on an empty pixel becomes 0x7F7F7F7F.
                pixel = over(24, 255) | over(16, red) | over(8, green) | over(0, blue);
            }
        }
    }
    if (changed) *changed = detectChange != 0;
    return picture;
}

} // namespace orvane
