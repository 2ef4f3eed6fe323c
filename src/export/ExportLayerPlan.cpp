/*
 * Turns a clip's layer geometry into whole-pixel crop, turn and scale steps and writes them out as
 * an FFmpeg filter graph. planExportLayers maps each layer's kept part of the stored picture into
 * the vertical frame and clips it there. It then maps the visible part back, so only pixels that
 * will be seen are cropped, and snaps the boxes to even pixels. layerFilterDescription turns those
 * plans, top layer first, into a graph that pads the bottom layer to the full frame and overlays
 * the others on it.
 */
#include "ExportLayerPlan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace orvane {
namespace {

// An axis-aligned box in floating pixels; intersecting disjoint boxes leaves min above max, which
// empty() also catches because the span goes negative.
struct Box {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;

    bool empty() const { return maxX - minX < 0.5 || maxY - minY < 0.5; }
};

// The bounding box of the four transformed corners keeps a turned box axis-aligned; for quarter
// turns and mirrors it is exact.
Box mappedBox(const AffineTransform& transform, const Box& box)
{
    const std::array<GeometryPoint, 4> corners{
        transform.apply({box.minX, box.minY}), transform.apply({box.maxX, box.minY}),
        transform.apply({box.minX, box.maxY}), transform.apply({box.maxX, box.maxY})};
    Box result{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const GeometryPoint& p : corners) {
        result.minX = std::min(result.minX, p.x);
        result.minY = std::min(result.minY, p.y);
        result.maxX = std::max(result.maxX, p.x);
        result.maxY = std::max(result.maxY, p.y);
    }
    return result;
}

Box intersect(const Box& a, const Box& b)
{
    return Box{std::max(a.minX, b.minX), std::max(a.minY, b.minY), std::min(a.maxX, b.maxX),
               std::min(a.maxY, b.maxY)};
}

// The 2x2 part is inverted through its determinant, and the translation is sent back through that
// inverse, so applying both transforms gives the identity.
AffineTransform inverted(const AffineTransform& t)
{
    const double det = t.a * t.d - t.b * t.c;
    const double a = t.d / det;
    const double b = -t.b / det;
    const double c = -t.c / det;
    const double d = t.a / det;
    return AffineTransform{a, b, c, d, -(a * t.tx + c * t.ty), -(b * t.tx + d * t.ty)};
}

// [lo, hi) on even pixels inside [0, limit], at least two pixels wide.
std::pair<int, int> evenSpan(double lo, double hi, int limit)
{
    // The pair is start and width, not end. Example: lo 3.2, hi 101, limit 101: start rounds to 4,
    // end to 102, evenLimit is 100, so end clamps to 100 and the result is {4, 96}.
    const int evenLimit = limit - limit % 2;
    int start = static_cast<int>(std::lround(lo / 2.0)) * 2;
    int end = static_cast<int>(std::lround(hi / 2.0)) * 2;
    start = std::clamp(start, 0, std::max(evenLimit - 2, 0));
    // The upper bound is never below start + 2, so a span that rounds to nothing still gets two
    // pixels.
    end = std::clamp(end, start + 2, std::max(evenLimit, start + 2));
    return {start, end - start};
}

PixelRect evenRect(const Box& box, int width, int height)
{
    const auto [x, w] = evenSpan(box.minX, box.maxX, width);
    const auto [y, h] = evenSpan(box.minY, box.maxY, height);
    return PixelRect{x, y, w, h};
}

// Chooses among the eight quarter turns and mirrors from whether a or b dominates and the signs of
// the entries, so scale and slight skew are ignored; size comes from the scale filter.
PictureTurn turnOf(const AffineTransform& t)
{
    if (std::abs(t.a) >= std::abs(t.b)) {
        if (t.a >= 0.0) {
            return t.d >= 0.0 ? PictureTurn::none : PictureTurn::mirrorY;
        }
        return t.d >= 0.0 ? PictureTurn::mirrorX : PictureTurn::halfTurn;
    }
    if (t.b > 0.0) {
        return t.c < 0.0 ? PictureTurn::clockwise : PictureTurn::transpose;
    }
    return t.c > 0.0 ? PictureTurn::counterClockwise : PictureTurn::antiTranspose;
}

const char* turnFilter(PictureTurn turn)
{
    // Each text ends in a comma so it can sit directly before the scale filter in layerChain.
    switch (turn) {
    case PictureTurn::none:
        return "";
    case PictureTurn::mirrorX:
        return "hflip,";
    case PictureTurn::mirrorY:
        return "vflip,";
    case PictureTurn::halfTurn:
        return "hflip,vflip,";
    case PictureTurn::clockwise:
        return "transpose=clock,";
    case PictureTurn::counterClockwise:
        return "transpose=cclock,";
    case PictureTurn::transpose:
        return "transpose=cclock_flip,";
    case PictureTurn::antiTranspose:
        return "transpose=clock_flip,";
    }
    return "";
}

std::string format(const char* pattern, auto... values)
{
    // snprintf cuts off anything past 255 characters, which is why graphs are built from
    // separately formatted pieces.
    std::array<char, 256> text{};
    std::snprintf(text.data(), text.size(), pattern, values...);
    return text.data();
}

// Crop, turn and scale one layer to the size it occupies in the frame.
std::string layerChain(const LayerPlan& layer, int storedWidth, int storedHeight, const std::string& cropName = {})
{
    std::string chain;
    const PixelRect& s = layer.sourceRect;
    // A named crop is written even when it covers the whole picture, because later commands move
    // it by name.
    if (!cropName.empty()) {
        chain += format("crop@%s=%d:%d:%d:%d:exact=1,", cropName.c_str(), s.width, s.height, s.x, s.y);
    } else if (s.x != 0 || s.y != 0 || s.width != storedWidth || s.height != storedHeight) {
        chain += format("crop=%d:%d:%d:%d:exact=1,", s.width, s.height, s.x, s.y);
    }
    chain += turnFilter(layer.turn);
    // Unknown source matrices are read as BT.601, as players do; the clip is tagged BT.709.
    chain += format("scale=%d:%d:out_color_matrix=bt709:out_range=tv", layer.frameRect.width, layer.frameRect.height);
    return chain;
}

} // namespace

std::string backgroundColorText()
{
    // Components from 0 to 1 round to bytes: 0.5 gives 128, written 80.
    const auto byte = [](double component) { return static_cast<int>(std::lround(component * 255.0)); };
    return format("0x%02X%02X%02X", byte(exportBackgroundColor.red), byte(exportBackgroundColor.green),
                  byte(exportBackgroundColor.blue));
}

std::vector<LayerPlan> planExportLayers(CropFramingMode mode, int storedWidth, int storedHeight,
                                        const AffineTransform& displayTransform, double cropCenterX,
                                        const std::optional<FaceAim>& aim)
{
    const GeometrySize natural{static_cast<double>(storedWidth), static_cast<double>(storedHeight)};
    const Box stored{0.0, 0.0, natural.width, natural.height};
    const Box frame{0.0, 0.0, static_cast<double>(verticalRenderSize.width),
                    static_cast<double>(verticalRenderSize.height)};
    std::vector<LayerPlan> plans;
    for (const ExportLayer& layer : exportLayerGeometry(mode, natural, displayTransform, cropCenterX, aim)) {
        Box kept = stored;
        if (layer.cropRect) {
            const GeometryRect& r = *layer.cropRect;
            kept = intersect(stored, Box{r.x, r.y, r.x + r.width, r.y + r.height});
        }
        // A layer whose crop misses the stored picture, or that lands outside the frame, yields no
        // plan.
        if (kept.empty()) {
            continue;
        }
        const Box visible = intersect(mappedBox(layer.transform, kept), frame);
        if (visible.empty()) {
            continue;
        }
        // Mapping the visible box back and clipping it to the kept part means only source pixels
        // that land in the frame are cropped and scaled.
        const Box source = intersect(mappedBox(inverted(layer.transform), visible), kept);
        plans.push_back(LayerPlan{evenRect(source, storedWidth, storedHeight), turnOf(layer.transform),
                                  evenRect(visible, verticalRenderSize.width, verticalRenderSize.height)});
    }
    return plans;
}

std::string layerFilterDescription(const std::vector<LayerPlan>& layers, int storedWidth, int storedHeight,
                                   const std::string& movableCropName)
{
    const std::string color = backgroundColorText();
    const int frameWidth = verticalRenderSize.width;
    const int frameHeight = verticalRenderSize.height;
    const std::string finish = ",format=yuv420p,setsar=1[out]";
    // With no layers the input picture is painted over with the background and scaled, so frames
    // keep their timing but show only the colour.
    if (layers.empty()) {
        return format("[in]drawbox=x=0:y=0:w=iw:h=ih:color=%s:t=fill,scale=%d:%d", color.c_str(), frameWidth,
                      frameHeight) +
               finish;
    }
    const auto pad = [&](const PixelRect& r) {
        return format(",pad=%d:%d:%d:%d:color=%s", frameWidth, frameHeight, r.x, r.y, color.c_str());
    };
    const LayerPlan& bottom = layers.back();
    if (layers.size() == 1) {
        // Only this single-layer path passes movableCropName on; with several layers every crop is
        // unnamed.
        return "[in]" + layerChain(bottom, storedWidth, storedHeight, movableCropName) + pad(bottom.frameRect) +
               finish;
    }
    // Every layer reads the same decoded picture; the bottom one is padded to the full frame and the
    // others are laid over it from the bottom up, so the first layer ends on top.
    const std::size_t count = layers.size();
    // Example with two layers:
    // [in]split=2[l0][l1];[l1]...pad...[c0];[l0]...[t1];[c0][t1]overlay=x:y:eof_action=pass,format=yuv420p,setsar=1[out].
    std::string graph = format("[in]split=%d", static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
        graph += format("[l%d]", static_cast<int>(i));
    }
    graph += format(";[l%d]", static_cast<int>(count - 1)) + layerChain(bottom, storedWidth, storedHeight) +
             pad(bottom.frameRect) + "[c0]";
    for (std::size_t k = 1; k < count; ++k) {
        const std::size_t i = count - 1 - k;
        const LayerPlan& layer = layers[i];
        graph += format(";[l%d]", static_cast<int>(i)) + layerChain(layer, storedWidth, storedHeight) +
                 format("[t%d]", static_cast<int>(k));
        graph += format(";[c%d][t%d]overlay=%d:%d:eof_action=pass", static_cast<int>(k - 1), static_cast<int>(k),
                        layer.frameRect.x, layer.frameRect.y);
        // Only the last overlay gets the finishing filters and [out]; each earlier one labels its
        // result for the next.
        graph += k + 1 == count ? finish : format("[c%d]", static_cast<int>(k));
    }
    return graph;
}

} // namespace orvane
