#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a clip's captions look: one description read by the burned-in captions, the live preview and
// the caption editor, so what is seen while editing is what is posted. No Qt.
namespace orvane {

enum class CaptionStyle {
    underline, // the phrase, the spoken word underlined
    pop,       // one to three words at a time, large, the spoken word popping up as it is said
    highlight, // the phrase, the spoken word filled with the highlight colour (karaoke)
    boxed,     // a lower-third line on a rounded translucent box
};
enum class CaptionSize { small, medium, large };
enum class CaptionPlace { lower, middle, upper };

struct CaptionColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const CaptionColor&) const = default;
};

inline constexpr const char* kCaptionFontFamily = "Inter";
inline constexpr CaptionColor kCaptionWhite{0xFF, 0xFF, 0xFF};
inline constexpr CaptionColor kCaptionVermilion{0xD2, 0x38, 0x28};

struct CaptionLook {
    CaptionStyle style = CaptionStyle::underline;
    std::string fontFamily = kCaptionFontFamily;
    CaptionColor text = kCaptionWhite;
    CaptionColor highlight = kCaptionVermilion;
    CaptionSize size = CaptionSize::medium;
    CaptionPlace place = CaptionPlace::lower;

    bool operator==(const CaptionLook&) const = default;
};

inline constexpr CaptionStyle kCaptionStyles[] = {CaptionStyle::underline, CaptionStyle::pop, CaptionStyle::highlight,
                                                  CaptionStyle::boxed};

// Names as typed on the command line and stored in a project ("underline"), and as shown ("Underline").
std::string_view captionStyleName(CaptionStyle style);
std::string_view captionStyleTitle(CaptionStyle style);
std::string_view captionSizeName(CaptionSize size);   // "s", "m", "l"
std::string_view captionPlaceName(CaptionPlace place); // "lower", "middle", "upper"
// Case-insensitive; sizes also as "small", "medium", "large". Absent for anything else.
std::optional<CaptionStyle> captionStyleNamed(std::string_view name);
std::optional<CaptionSize> captionSizeNamed(std::string_view name);
std::optional<CaptionPlace> captionPlaceNamed(std::string_view name);
// "#RRGGBB" (either case); absent for any other text.
std::optional<CaptionColor> captionColorFromHex(std::string_view text);
std::string captionColorHex(CaptionColor color); // "#RRGGBB", upper case

// One choice given as text, as on the command line: `what` is "style", "font", "color", "highlight",
// "size" or "place". Sets it in `look` and returns nothing, or returns the sentence saying what is
// wrong (look unchanged). Whether a font is installed is the caller's to ask; here it must only be
// a name.
std::optional<std::string> applyCaptionChoice(CaptionLook& look, std::string_view what, std::string_view value);

// How many words each shown group holds when a phrase of `words` words is shown in `style`: the
// whole phrase, or for Pop groups of at most three, as even as they can be (5 -> 3 + 2, 4 -> 2 + 2).
std::vector<std::size_t> captionGroupSizes(std::size_t words, CaptionStyle style);

// A phrase's words cut into the groups captionGroupSizes gives, in order.
template <typename Word>
std::vector<std::vector<Word>> captionGroupsOf(const std::vector<Word>& phrase, CaptionStyle style)
{
    std::vector<std::vector<Word>> groups;
    auto next = phrase.begin();
    for (const std::size_t count : captionGroupSizes(phrase.size(), style)) {
        groups.emplace_back(next, next + static_cast<std::ptrdiff_t>(count));
        next += static_cast<std::ptrdiff_t>(count);
    }
    return groups;
}

// Where the captions sit in the 1080 x 1920 frame, in its pixels.
struct CaptionLayout {
    int fontPx = 0;
    int outlinePx = 0;
    int shadowPx = 0;
    // The largest the spoken word grows (Pop), as a factor of fontPx.
    double wordScale = 1.0;
    // Left and right margin of the text.
    int sideMargin = 0;
    // ASS numpad alignment: 2 bottom, 5 middle, 8 top (all centred across).
    int alignment = 2;
    // Distance of the text block from the bottom (alignment 2) or top (8) of the frame.
    int verticalMargin = 0;
    // Boxed: the box's padding around the text and its corner radius.
    int boxPadding = 0;
    int boxRadius = 0;

    int lineWidthPx() const;
};

// The caption area: nothing in the bottom 320 rows or within 60 px of the sides, where the
// platforms draw their own buttons.
inline constexpr int kCaptionSafeSide = 60;
inline constexpr int kCaptionSafeBottom = 320;

// faceFramed: the clip's crop follows a face; the upper place then keeps to the top edge, above it.
CaptionLayout captionLayout(const CaptionLook& look, bool faceFramed);

} // namespace orvane
