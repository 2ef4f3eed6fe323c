/*
 * Names, parsing and pixel layout of the caption look. Each enum has a lower-case name for the
 * command line and projects and a title for display. The *Named functions match text against those
 * same names without regard to case, so both directions agree. applyCaptionChoice sends one text
 * choice to the matching parser and writes to the look only when it parses. captionGroupSizes
 * splits Pop phrases into near-even groups of at most three. captionLayout turns a look into font
 * size, margins and ASS alignment for the 1080 x 1920 frame.
 */
#include "CaptionLook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvane {
namespace {

// Frame size in pixels; every margin below is measured in it.
constexpr int kFrameWidth = 1080;
constexpr int kFrameHeight = 1920;
// Past the outline and shadow, a little air so anti-aliasing stays inside too.
constexpr int kInkAir = 10;
// Lower place: the text's foot this far above the safe area.
constexpr int kLowerLift = 24;
// Middle place: the text grows upward from just below the centre, so it never reaches the bottom.
constexpr int kMiddleFootY = 1040;
// Upper place: the text hangs from here; above a followed face, from nearer the top.
constexpr int kUpperTopY = 220;
constexpr int kUpperTopAboveFaceY = 110;
// Pop shows groups of at most this many words.
constexpr std::size_t kPopGroupWords = 3;

// ASCII-only lower-casing, with no dependence on the locale as std::tolower has.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b)
{
    // Lengths are compared first, so std::equal never reads past b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// -1 marks a character that is not a hex digit, so the caller can refuse it.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Medium, and any value outside the enum, gets factor 1.0.
double sizeFactor(CaptionSize size)
{
    switch (size) {
    case CaptionSize::small: return 0.8;
    case CaptionSize::large: return 1.25;
    case CaptionSize::medium: break;
    }
    return 1.0;
}

} // namespace

std::string_view captionStyleName(CaptionStyle style)
{
    switch (style) {
    case CaptionStyle::pop: return "pop";
    case CaptionStyle::highlight: return "highlight";
    case CaptionStyle::boxed: return "boxed";
    // Underline falls through to the return below, which also covers any value outside the enum;
    // the other name and title functions follow the same pattern.
    case CaptionStyle::underline: break;
    }
    return "underline";
}

std::string_view captionStyleTitle(CaptionStyle style)
{
    switch (style) {
    case CaptionStyle::pop: return "Pop";
    case CaptionStyle::highlight: return "Highlight";
    case CaptionStyle::boxed: return "Boxed";
    case CaptionStyle::underline: break;
    }
    return "Underline";
}

std::string_view captionSizeName(CaptionSize size)
{
    switch (size) {
    case CaptionSize::small: return "s";
    case CaptionSize::large: return "l";
    case CaptionSize::medium: break;
    }
    return "m";
}

std::string_view captionPlaceName(CaptionPlace place)
{
    switch (place) {
    case CaptionPlace::middle: return "middle";
    case CaptionPlace::upper: return "upper";
    case CaptionPlace::lower: break;
    }
    return "lower";
}

std::optional<CaptionStyle> captionStyleNamed(std::string_view name)
{
    for (const CaptionStyle style : kCaptionStyles)
        if (sameName(name, captionStyleName(style))) return style;
    return std::nullopt;
}

std::optional<CaptionSize> captionSizeNamed(std::string_view name)
{
    for (const CaptionSize size : {CaptionSize::small, CaptionSize::medium, CaptionSize::large}) {
        const std::string_view shortName = captionSizeName(size);
        // Besides "s", "m" and "l", the full words are accepted.
        const std::string_view longName = size == CaptionSize::small    ? "small"
                                          : size == CaptionSize::medium ? "medium"
                                                                        : "large";
        if (sameName(name, shortName) || sameName(name, longName)) return size;
    }
    return std::nullopt;
}

std::optional<CaptionPlace> captionPlaceNamed(std::string_view name)
{
    for (const CaptionPlace place : {CaptionPlace::lower, CaptionPlace::middle, CaptionPlace::upper})
        if (sameName(name, captionPlaceName(place))) return place;
    return std::nullopt;
}

std::optional<CaptionColor> captionColorFromHex(std::string_view text)
{
    // Exactly '#' and six hex digits; for example "#ff8000" gives 255, 128, 0.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    int channel[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int high = hexDigit(text[1 + 2 * i]);
        const int low = hexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        channel[i] = high * 16 + low;
    }
    return CaptionColor{static_cast<std::uint8_t>(channel[0]), static_cast<std::uint8_t>(channel[1]),
                        static_cast<std::uint8_t>(channel[2])};
}

std::string captionColorHex(CaptionColor color)
{
    char text[8] = {};
    // %02X writes upper-case hex; 7 characters plus the terminator fit in 8.
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color.red, color.green, color.blue);
    return text;
}

std::optional<std::string> applyCaptionChoice(CaptionLook& look, std::string_view what, std::string_view value)
{
    const std::string quoted = "\"" + std::string(value) + "\"";
    if (what == "style") {
        const auto style = captionStyleNamed(value);
        if (!style) return "unknown caption style " + quoted + " (underline, pop, highlight or boxed)";
        look.style = *style;
    } else if (what == "font") {
        // A name that is only spaces and tabs, or that holds a comma, line break or brace, is
        // refused.
        if (value.find_first_not_of(" \t") == std::string_view::npos || value.find_first_of(",\n\r{}") != std::string_view::npos)
            return "caption font " + quoted + " is not a font family name";
        look.fontFamily = std::string(value);
    } else if (what == "color" || what == "highlight") {
        const auto color = captionColorFromHex(value);
        // `what` chooses which colour field takes the value.
        if (!color) return "caption " + std::string(what) + " " + quoted + " is not a colour written #RRGGBB";
        (what == "color" ? look.text : look.highlight) = *color;
    } else if (what == "size") {
        const auto size = captionSizeNamed(value);
        if (!size) return "unknown caption size " + quoted + " (s, m or l)";
        look.size = *size;
    } else if (what == "place") {
        const auto place = captionPlaceNamed(value);
        if (!place) return "unknown caption place " + quoted + " (lower, middle or upper)";
        look.place = *place;
    } else {
        // Every refusal returns before any field is assigned, so the look stays unchanged.
        return "unknown caption choice " + std::string(what);
    }
    return std::nullopt;
}

std::vector<std::size_t> captionGroupSizes(std::size_t words, CaptionStyle style)
{
    if (words == 0) return {};
    // Every other style shows the phrase as one group.
    if (style != CaptionStyle::pop) return {words};
    // Ceiling division: the fewest groups of at most three. 7 words give 3 groups.
    const std::size_t groups = (words + kPopGroupWords - 1) / kPopGroupWords;
    std::vector<std::size_t> sizes(groups, words / groups);
    // The remainder goes one each to the first groups: 7 words give base 2 with remainder 1, so
    // {3, 2, 2}; 5 words give {3, 2}.
    for (std::size_t i = 0; i < words % groups; ++i) ++sizes[i];
    return sizes;
}

// For example, underline at medium size has reach 5 + 2 + 10 = 17, a side margin of 77, and a line
// width of 1080 - 154 = 926.
int CaptionLayout::lineWidthPx() const { return kFrameWidth - 2 * sideMargin; }

CaptionLayout captionLayout(const CaptionLook& look, bool faceFramed)
{
    CaptionLayout layout;
    // 68 px is the underline base; the other styles replace it below.
    int basePx = 68;
    switch (look.style) {
    case CaptionStyle::underline:
        layout.outlinePx = 5;
        layout.shadowPx = 2;
        break;
    case CaptionStyle::pop:
        basePx = 96;
        layout.outlinePx = 6;
        layout.shadowPx = 3;
        layout.wordScale = 1.25;
        break;
    case CaptionStyle::highlight:
        basePx = 72;
        layout.outlinePx = 5;
        layout.shadowPx = 2;
        break;
    case CaptionStyle::boxed:
        basePx = 60;
        layout.boxPadding = 26;
        layout.boxRadius = 28;
        break;
    }
    // Pop at large size is 96 * 1.25 = 120 px; underline at small size is 68 * 0.8 = 54.4, rounded
    // to 54.
    layout.fontPx = static_cast<int>(std::lround(basePx * sizeFactor(look.size)));
    // The outline, the shadow and a box reach past the glyphs; the margins keep them inside too.
    const int reach = layout.outlinePx + layout.shadowPx + kInkAir + layout.boxPadding;
    // Boxed has reach 10 + 26 = 36, so its side margin is 96.
    layout.sideMargin = kCaptionSafeSide + reach;
    switch (look.place) {
    case CaptionPlace::lower:
        layout.alignment = 2;
        // Underline at lower place: 320 + 17 + 24 = 361 px above the bottom edge.
        layout.verticalMargin = kCaptionSafeBottom + reach + kLowerLift;
        break;
    case CaptionPlace::middle:
        layout.alignment = 2;
        // Bottom-aligned 880 px up from the bottom, so the text's foot sits at row 1040 and extra
        // lines grow upward.
        layout.verticalMargin = kFrameHeight - kMiddleFootY;
        break;
    case CaptionPlace::upper:
        layout.alignment = 8;
        // Top-aligned; the chosen top row is pushed down by the same reach as the sides.
        layout.verticalMargin = (faceFramed ? kUpperTopAboveFaceY : kUpperTopY) + reach;
        break;
    }
    return layout;
}

} // namespace orvane
