#include "AssCaptionDocument.h"

#include "ClockText.h"
#include "CropGeometry.h"
#include "Utf8Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvane {
namespace {

// A word longer than this is cut short, so a phrase of them still fits above the bottom margin.
constexpr std::size_t kLongestWordChars = 40;
// ASS colours are &HAABBGGRR.
constexpr const char* kOutlineInk = "&H00101010";
constexpr const char* kShadowInk = "&H80000000";
// Boxed: the box is near-black and lets some of the picture through.
constexpr const char* kBoxInk = "&H141414&";
constexpr const char* kBoxAlpha = "&H4C&";
// Keeps a backslash from joining the next character into an escape: U+2060 WORD JOINER.
constexpr const char* kWordJoiner = "\u2060";
// Pop: the spoken word grows to its full size and settles a little smaller (milliseconds).
constexpr int kPopGrowMs = 90;
constexpr int kPopSettleMs = 220;
constexpr int kPopSettlePercent = 110;
// The bezier handle of a quarter circle, as a share of its radius.
constexpr double kQuarterCircleHandle = 0.5523;

std::string assColor(CaptionColor color)
{
    char text[16] = {};
    std::snprintf(text, sizeof text, "&H00%02X%02X%02X", color.blue, color.green, color.red);
    return text;
}

// The colour as an override tag value.
std::string assTagColor(CaptionColor color) { return assColor(color) + "&"; }

std::size_t breaksIn(const std::string& text)
{
    std::size_t breaks = 0;
    for (std::size_t at = text.find("\\N"); at != std::string::npos; at = text.find("\\N", at + 2)) ++breaks;
    return breaks;
}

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
std::string fittedWordText(const std::string& text, double fontPx, int lineWidthPx)
{
    std::vector<TextChar> chars = characters(text);
    if (chars.size() > kLongestWordChars) {
        chars.resize(kLongestWordChars - 1);
        chars.push_back(TextChar{"\u2026", 0x2026});
    }
    std::string out;
    double lineEm = 0.0;
    const double lineEms = lineWidthPx / fontPx;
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

double wordEms(const std::string& text)
{
    double em = 0.0;
    for (const TextChar& c : characters(text)) em += advanceEm(c.code);
    return em;
}

// How one look writes its events.
struct Writer {
    const CaptionLook& look;
    CaptionLayout layout;
    std::string& document;

    double fittingPx() const { return layout.fontPx * layout.wordScale; }

    std::string word(const CaptionWordTiming& w) const { return fittedWordText(w.text, fittingPx(), layout.lineWidthPx()); }

    void dialogue(int layer, double start, double end, const std::string& text) const
    {
        // Shown for whole centiseconds; an event that rounds to nothing is left to its neighbours.
        if (std::llround(end * 100.0) <= std::llround(start * 100.0)) return;
        document += "Dialogue: " + std::to_string(layer) + "," + assTimeText(start) + "," + assTimeText(end) +
                    ",Caption,,0,0,0,," + text + "\n";
    }

    // The group with its word `spoken` marked, the rest plain; breaks are `separators`.
    std::string marked(const CaptionPhraseTiming& group, std::size_t spoken, const std::vector<std::string>& separators,
                       const std::string& open) const
    {
        std::string text;
        for (std::size_t i = 0; i < group.words.size(); ++i) {
            if (i > 0) text += separators[i];
            text += i == spoken ? open + word(group.words[i]) + "{\\r}" : word(group.words[i]);
        }
        return text;
    }

    void underline(const CaptionPhraseTiming& group) const
    {
        const std::vector<std::string> spaces(group.words.size(), " ");
        const std::string open = "{\\u1\\1c" + assTagColor(look.highlight) + "}";
        for (std::size_t i = 0; i < group.words.size(); ++i)
            dialogue(0, group.words[i].start, group.words[i].end, marked(group, i, spaces, open));
    }

    void pop(const CaptionPhraseTiming& group) const
    {
        const std::vector<std::string> spaces(group.words.size(), " ");
        const int full = static_cast<int>(std::lround(layout.wordScale * 100.0));
        char open[160] = {};
        std::snprintf(open, sizeof open, "{\\1c%s\\t(0,%d,\\fscx%d\\fscy%d)\\t(%d,%d,\\fscx%d\\fscy%d)}",
                      assTagColor(look.highlight).c_str(), kPopGrowMs, full, full, kPopGrowMs, kPopSettleMs,
                      kPopSettlePercent, kPopSettlePercent);
        for (std::size_t i = 0; i < group.words.size(); ++i)
            dialogue(0, group.words[i].start, group.words[i].end, marked(group, i, spaces, open));
    }

    // One event: each word fills from the text colour to the highlight colour while it is said.
    void highlight(const CaptionPhraseTiming& group) const
    {
        std::string text;
        for (std::size_t i = 0; i < group.words.size(); ++i) {
            const CaptionWordTiming& w = group.words[i];
            const long long centiseconds = std::max(0LL, std::llround(w.end * 100.0) - std::llround(w.start * 100.0));
            if (i > 0) text += ' ';
            text += "{\\kf" + std::to_string(centiseconds) + "}" + word(w);
        }
        dialogue(0, group.start, group.end, text);
    }

    // The words broken into lines that fit, so the box behind them can be sized to the lines.
    std::vector<std::string> lineBreaks(const CaptionPhraseTiming& group, std::size_t& lines) const
    {
        std::vector<std::string> separators(group.words.size(), " ");
        const double lineEms = layout.lineWidthPx() / fittingPx();
        double lineEm = 0.0;
        lines = group.words.empty() ? 0 : 1;
        for (std::size_t i = 0; i < group.words.size(); ++i) {
            const std::string fitted = word(group.words[i]);
            const std::size_t inner = breaksIn(fitted);
            const double em = wordEms(group.words[i].text);
            if (i > 0 && (lineEm + advanceEm(' ') + em > lineEms || inner > 0)) {
                separators[i] = "\\N";
                ++lines;
                lineEm = 0.0;
            } else if (i > 0) {
                lineEm += advanceEm(' ');
            }
            // A word broken inside ends its own lines; the next word starts a new line after it.
            lines += inner;
            lineEm = inner > 0 ? lineEms : lineEm + em;
        }
        return separators;
    }

    void boxed(const CaptionPhraseTiming& group) const
    {
        std::size_t lines = 0;
        const std::vector<std::string> separators = lineBreaks(group, lines);
        const int pad = layout.boxPadding;
        const int textHeight = static_cast<int>(lines) * layout.fontPx;
        const int left = layout.sideMargin - pad;
        const int width = layout.lineWidthPx() + 2 * pad;
        const int height = textHeight + 2 * pad;
        const int top = layout.alignment == 8 ? layout.verticalMargin - pad
                                              : verticalRenderSize.height - layout.verticalMargin - textHeight - pad;
        const double r = std::min<double>(layout.boxRadius, height / 2.0);
        const double k = r * (1.0 - kQuarterCircleHandle);
        char shape[512] = {};
        // Clockwise from the top edge, a quarter circle at each corner.
        std::snprintf(shape, sizeof shape,
                      "m %g 0 l %g 0 b %g 0 %d %g %d %g l %d %g b %d %g %g %d %g %d l %g %d b %g %d 0 %g 0 %g "
                      "l 0 %g b 0 %g %g 0 %g 0",
                      r, width - r, width - k, width, k, width, r, width, height - r, width, height - k, width - k,
                      height, width - r, height, r, height, k, height, height - k, height - r, r, k, k, r);
        char open[160] = {};
        std::snprintf(open, sizeof open, "{\\an7\\pos(%d,%d)\\bord0\\shad0\\1c%s\\1a%s\\p1}", left, top, kBoxInk,
                      kBoxAlpha);
        dialogue(0, group.start, group.end, std::string(open) + shape + "{\\p0}");
        const std::string mark = "{\\1c" + assTagColor(look.highlight) + "}";
        for (std::size_t i = 0; i < group.words.size(); ++i)
            dialogue(1, group.words[i].start, group.words[i].end,
                     "{\\q2}" + marked(group, i, separators, mark));
    }
};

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

std::vector<CaptionPhraseTiming> captionGroupTimings(const std::vector<CaptionPhraseTiming>& phrases, CaptionStyle style)
{
    std::vector<CaptionPhraseTiming> groups;
    for (const CaptionPhraseTiming& phrase : phrases) {
        for (std::vector<CaptionWordTiming>& words : captionGroupsOf(phrase.words, style)) {
            CaptionPhraseTiming group;
            group.start = words.front().start;
            group.end = words.back().end;
            group.words = std::move(words);
            group.speaker = phrase.speaker;
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

std::string buildAssCaptionDocument(const std::vector<CaptionPhraseTiming>& phrases, const CaptionLook& look,
                                    bool faceFramed)
{
    const CaptionLayout layout = captionLayout(look, faceFramed);
    // Karaoke fills from the secondary colour to the primary; every other style draws in the primary.
    const std::string primary = assColor(look.style == CaptionStyle::highlight ? look.highlight : look.text);
    const std::string secondary = assColor(look.text);
    char style[512] = {};
    // Outline and drop shadow (border style 1), bold (-1), aligned as the place asks.
    std::snprintf(style, sizeof style,
                  "Style: Caption,%s,%d,%s,%s,%s,%s,-1,0,0,0,100,100,0,0,1,%d,%d,%d,%d,%d,%d,1\n",
                  look.fontFamily.c_str(), layout.fontPx, primary.c_str(), secondary.c_str(), kOutlineInk, kShadowInk,
                  layout.outlinePx, layout.shadowPx, layout.alignment, layout.sideMargin, layout.sideMargin,
                  layout.verticalMargin);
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
    const Writer writer{look, layout, document};
    for (const CaptionPhraseTiming& group : captionGroupTimings(phrases, look.style)) {
        switch (look.style) {
        case CaptionStyle::underline: writer.underline(group); break;
        case CaptionStyle::pop: writer.pop(group); break;
        case CaptionStyle::highlight: writer.highlight(group); break;
        case CaptionStyle::boxed: writer.boxed(group); break;
        }
    }
    return document;
}

} // namespace orvane
