#include "AssCaptionDocument.h"

#include "ClockText.h"
#include "CropGeometry.h"
#include "Utf8Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvane {
namespace {

constexpr int kFontPx = 68;
constexpr int kOutlinePx = 5;
constexpr int kShadowPx = 2;
// The outline and shadow reach past the glyphs; the margins keep them inside the safe area too.
constexpr int kInkReachPx = kOutlinePx + kShadowPx + 10;
constexpr int kSideMargin = kCaptionSafeSide + kInkReachPx;
constexpr int kBottomMargin = kCaptionSafeBottom + kInkReachPx + 24;
constexpr int kLineWidthPx = 1080 - 2 * kSideMargin;
// A word longer than this is cut short, so five of them still fit above the bottom margin.
constexpr std::size_t kLongestWordChars = 40;
// ASS colours are &HAABBGGRR.
constexpr const char* kWhite = "&H00FFFFFF";
constexpr const char* kVermilion = "&H002838D2";
constexpr const char* kOutlineInk = "&H00101010";
constexpr const char* kShadowInk = "&H80000000";
// Keeps a backslash from joining the next character into an escape: U+2060 WORD JOINER.
constexpr const char* kWordJoiner = "\u2060";

struct TextChar {
    std::string bytes;
    char32_t code = 0;
};

std::vector<TextChar> characters(const std::string& text)
{
    std::vector<TextChar> out;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = decodeUtf8At(text, at);
        out.push_back(TextChar{text.substr(at, c.length), c.code});
        at += c.length;
    }
    return out;
}

// A generous guess of a character's advance in Inter Bold, in ems: wide enough that a word judged
// to fit does fit. libass does the real layout; this only decides where an over-long word is cut.
double advanceEm(char32_t c)
{
    if (c == 'M' || c == 'W' || c == 'm' || c == 'w' || c == '@' || c == '%') {
        return 1.0;
    }
    if (c == 'i' || c == 'l' || c == 'j' || c == 'I' || c == '.' || c == ',' || c == ':' || c == ';' ||
        c == '\'' || c == '!' || c == '|') {
        return 0.35;
    }
    if (c >= 'A' && c <= 'Z') {
        return 0.8;
    }
    if (c < 0x80) {
        return 0.7;
    }
    if (c < 0x2E80) {
        return 0.85;
    }
    return 1.15; // CJK, emoji and the like: about square, a little more to be safe
}

// The word with line breaks wherever it would not fit on one caption line, cut short when very long.
std::string fittedWordText(const std::string& text)
{
    std::vector<TextChar> chars = characters(text);
    if (chars.size() > kLongestWordChars) {
        chars.resize(kLongestWordChars - 1);
        chars.push_back(TextChar{"\u2026", 0x2026});
    }
    std::string out;
    double lineEm = 0.0;
    const double lineEms = static_cast<double>(kLineWidthPx) / kFontPx;
    for (const TextChar& c : chars) {
        const double em = advanceEm(c.code);
        if (lineEm + em > lineEms && lineEm > 0.0) {
            out += "\\N";
            lineEm = 0.0;
        }
        out += escapeAssText(c.bytes);
        lineEm += em;
    }
    return out;
}

std::string eventText(const CaptionPhraseTiming& phrase, std::size_t spoken)
{
    std::string text;
    for (std::size_t i = 0; i < phrase.words.size(); ++i) {
        if (i > 0) {
            text += ' ';
        }
        const std::string word = fittedWordText(phrase.words[i].text);
        if (i == spoken) {
            text += std::string("{\\u1\\1c") + kVermilion + "&}" + word + "{\\r}";
        } else {
            text += word;
        }
    }
    return text;
}

} // namespace

std::string escapeAssText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '{':
            out += "\\{";
            break;
        case '}':
            out += "\\}";
            break;
        case '\\':
            out += '\\';
            out += kWordJoiner;
            break;
        case '\n':
        case '\r':
            out += ' ';
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string buildAssCaptionDocument(const std::vector<CaptionPhraseTiming>& phrases)
{
    char style[512] = {};
    // Bottom-centre aligned (2), outline and drop shadow (border style 1), bold (-1).
    std::snprintf(style, sizeof style,
                  "Style: Caption,%s,%d,%s,%s,%s,%s,-1,0,0,0,100,100,0,0,1,%d,%d,2,%d,%d,%d,1\n", kCaptionFontFamily,
                  kFontPx, kWhite, kWhite, kOutlineInk, kShadowInk, kOutlinePx, kShadowPx, kSideMargin, kSideMargin,
                  kBottomMargin);
    std::string document = "[Script Info]\n"
                           "; Burned-in captions of an Orvane vertical clip\n"
                           "ScriptType: v4.00+\n"
                           "PlayResX: " + std::to_string(verticalRenderSize.width) + "\n"
                           "PlayResY: " + std::to_string(verticalRenderSize.height) + "\n"
                           "WrapStyle: 0\n"
                           "ScaledBorderAndShadow: yes\n"
                           "YCbCr Matrix: TV.709\n"
                           "\n"
                           "[V4+ Styles]\n"
                           "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
                           "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
                           "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n";
    document += style;
    document += "\n[Events]\n"
                "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    // One event per spoken word, each showing the whole phrase with that word marked.
    for (const CaptionPhraseTiming& phrase : phrases) {
        for (std::size_t i = 0; i < phrase.words.size(); ++i) {
            const CaptionWordTiming& word = phrase.words[i];
            // Shown for whole centiseconds; a word that rounds to nothing is left to its neighbours.
            if (std::llround(word.end * 100.0) <= std::llround(word.start * 100.0)) {
                continue;
            }
            document += "Dialogue: 0," + assTimeText(word.start) + "," + assTimeText(word.end) + ",Caption,,0,0,0,," + eventText(phrase, i) + "\n";
        }
    }
    return document;
}

} // namespace orvane
