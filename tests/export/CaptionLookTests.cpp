// Caption looks: each style's ASS document against its golden text, and the document drawn by libass
// (the same drawing the export's filter and the preview use) on a blank 1080 x 1920 frame.
#include "AssCaptionDocument.h"
#include "AssCaptionRenderer.h"
#include "CaptionLook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvane {
namespace {

namespace fs = std::filesystem;

// One fixed phrase list: two phrases of five, one with a word that needs escaping, one with a word
// wider than a line.
std::vector<CaptionPhraseTiming> fixedPhrases()
{
    // Times are in seconds; the phrases span 0.0 to 1.62 and 1.7 to 4.6, with a gap between them.
    // "{was}" carries braces, which ASS reads as override-tag delimiters. The hyphenated word is
    // too wide for one line.
    return {
        {{{"So", 0.0, 0.32}, {"the", 0.32, 0.5}, {"first", 0.5, 0.9}, {"thing", 0.9, 1.3}, {"we", 1.3, 1.62}}, 0.0, 1.62, "S0"},
        {{{"noticed", 1.7, 2.2},
          {"{was}", 2.2, 2.5},
          {"Supercalifragilisticexpialidocious-ness", 2.5, 3.4},
          {"really", 3.4, 3.8},
          {"quickly.", 3.8, 4.6}},
         1.7, 4.6, "S1"},
    };
}

// The file is read in binary mode, so the golden comparison is byte for byte with no newline
// translation.
std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each style has its own golden file in the source tree, named from captionStyleName, e.g.
// captions-underline.ass for the underline style.
fs::path goldenFile(CaptionStyle style)
{
    return fs::path(ORVANE_SOURCE_DIR) / "tests/export/golden" /
           ("captions-" + std::string(captionStyleName(style)) + ".ass");
}

TEST(CaptionLookDocument, EachStyleMatchesItsGoldenDocument)
{
    for (const CaptionStyle style : kCaptionStyles) {
        SCOPED_TRACE(std::string(captionStyleName(style)));
        CaptionLook look;
        look.style = style;
        const std::string document = buildAssCaptionDocument(fixedPhrases(), look);
        // When ORVANE_WRITE_GOLDEN is set, each golden file is first overwritten with the current
        // document. The comparison that follows then passes, which is how the goldens are
        // regenerated.
        if (std::getenv("ORVANE_WRITE_GOLDEN")) std::ofstream(goldenFile(style), std::ios::binary) << document;
        EXPECT_EQ(document, readText(goldenFile(style)));
    }
    // The default look is the underline document, byte for byte.
    EXPECT_EQ(buildAssCaptionDocument(fixedPhrases()), readText(goldenFile(CaptionStyle::underline)));
}

TEST(CaptionLookDocument, ChoicesReachTheStyleLine)
{
    CaptionLook look;
    look.fontFamily = "DejaVu Serif";
    look.text = {0x11, 0x22, 0x33};
    look.highlight = {0xAA, 0xBB, 0xCC};
    look.size = CaptionSize::large;
    const std::string underline = buildAssCaptionDocument(fixedPhrases(), look);
    EXPECT_NE(underline.find("Style: Caption,DejaVu Serif,85,&H00332211,&H00332211,"), std::string::npos);
    EXPECT_NE(underline.find("{\\u1\\1c&H00CCBBAA&}"), std::string::npos);
    // Karaoke fills from the secondary (text) colour to the primary (highlight) colour.
    look.style = CaptionStyle::highlight;
    // The same large size gives 90 here against 85 for underline, so the point size also depends
    // on the style.
    EXPECT_NE(buildAssCaptionDocument(fixedPhrases(), look).find("Style: Caption,DejaVu Serif,90,&H00CCBBAA,&H00332211,"),
              std::string::npos);
}

TEST(CaptionLook, PopShowsOneToThreeWordsAndEveryOtherStyleTheWholePhrase)
{
    const struct {
        std::size_t words;
        std::vector<std::size_t> pop;
    } cases[] = {{1, {1}}, {2, {2}}, {3, {3}}, {4, {2, 2}}, {5, {3, 2}}, {7, {3, 2, 2}}};
    for (const auto& c : cases) {
        EXPECT_EQ(captionGroupSizes(c.words, CaptionStyle::pop), c.pop) << c.words;
        EXPECT_EQ(captionGroupSizes(c.words, CaptionStyle::boxed), std::vector<std::size_t>{c.words});
    }
    // Zero words give no groups at all.
    EXPECT_TRUE(captionGroupSizes(0, CaptionStyle::pop).empty());
}

// A refused choice must return a non-empty sentence and leave the look equal to a default one, so
// no field is half-applied.
TEST(CaptionLook, BadChoicesAreRefusedWithASentenceAndLeaveTheLook)
{
    const struct {
        const char* what;
        const char* value;
    } bad[] = {{"style", "sparkle"}, {"style", ""},       {"color", "#GGG"},    {"color", "#GGGGGG"},
               {"color", "FFFFFF"},  {"highlight", "#12345"}, {"size", "xl"}, {"place", "top"},
               {"font", ""},         {"font", "Inter,Bold"}, {"font", "{\\fnX}"}, {"weight", "bold"}};
    for (const auto& c : bad) {
        CaptionLook look;
        const auto problem = applyCaptionChoice(look, c.what, c.value);
        ASSERT_TRUE(problem.has_value()) << c.what << " " << c.value;
        EXPECT_FALSE(problem->empty());
        EXPECT_EQ(look, CaptionLook{});
    }
    CaptionLook look;
    // Success returns an empty optional. Names are matched case-insensitively ("BOXED", "Upper"),
    // and hex digits in either case are read.
    EXPECT_FALSE(applyCaptionChoice(look, "style", "BOXED"));
    EXPECT_FALSE(applyCaptionChoice(look, "color", "#00ff7F"));
    EXPECT_FALSE(applyCaptionChoice(look, "size", "large"));
    EXPECT_FALSE(applyCaptionChoice(look, "place", "Upper"));
    EXPECT_EQ(look.style, CaptionStyle::boxed);
    EXPECT_EQ(look.text, (CaptionColor{0x00, 0xFF, 0x7F}));
    // captionColorHex writes the digits back in uppercase.
    EXPECT_EQ(captionColorHex(look.text), "#00FF7F");
    EXPECT_EQ(look.size, CaptionSize::large);
    EXPECT_EQ(look.place, CaptionPlace::upper);
}

// Where a picture has ink, and how much.
struct Ink {
    int count = 0;
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

// Alpha is the top byte of each 32-bit pixel. A pixel counts as ink when its alpha is at least
// minimumAlpha; 16 skips faint edges, and 1 counts any coverage.
Ink inkOf(const CaptionPicture& picture, int minimumAlpha = 16)
{
    Ink ink;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if ((picture.pixels[static_cast<std::size_t>(y) * picture.width + x] >> 24) >= static_cast<unsigned>(minimumAlpha)) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// EXPECT is used because gtest's ASSERT macros cannot be used in a function that returns a value.
AssCaptionRenderer openedRenderer()
{
    auto renderer = AssCaptionRenderer::open();
    EXPECT_TRUE(renderer.ok());
    return std::move(renderer.value());
}

// Two sizes, three places and every style are each drawn and checked separately.
TEST(CaptionLookDrawn, EveryStyleSizeAndPlaceKeepsItsInkInsideTheSafeArea)
{
    // A long phrase that wraps, with a word wider than the frame.
    const std::vector<CaptionPhraseTiming> phrases{
        {{{"Extraordinarily", 0.0, 0.5}, {"uncomfortable", 0.5, 1.0}, {std::string(34, 'W'), 1.0, 1.5},
          {"conversations", 1.5, 2.0}, {"everywhere", 2.0, 2.5}},
         0.0, 2.5, ""}};
    AssCaptionRenderer renderer = openedRenderer();
    for (const CaptionStyle style : kCaptionStyles)
        for (const CaptionPlace place : {CaptionPlace::lower, CaptionPlace::middle, CaptionPlace::upper})
            for (const CaptionSize size : {CaptionSize::medium, CaptionSize::large}) {
                SCOPED_TRACE(std::string(captionStyleName(style)) + " " + std::string(captionPlaceName(place)) + " " +
                             std::string(captionSizeName(size)));
                CaptionLook look;
                look.style = style;
                look.place = place;
                look.size = size;
                ASSERT_TRUE(renderer.setDocument(buildAssCaptionDocument(phrases, look)).ok());
                // The wide word, and the pop at its largest.
                for (const double seconds : {1.05, 1.2}) {
                    // Minimum alpha 1 counts every covered pixel, so faint outline or box edges
                    // also fall inside the safe-area bounds.
                    const Ink ink = inkOf(renderer.render(seconds, 1080, 1920), 1);
                    // More than 2000 inked pixels makes sure text was actually drawn before its
                    // bounds are judged.
                    ASSERT_GT(ink.count, 2000) << seconds;
                    EXPECT_GE(ink.left, kCaptionSafeSide);
                    EXPECT_LT(ink.right, 1080 - kCaptionSafeSide);
                    EXPECT_LT(ink.bottom, 1920 - kCaptionSafeBottom);
                    EXPECT_GE(ink.top, 0);
                    // The block hangs from the upper third, stands on the middle third or on the lower one.
                    if (place == CaptionPlace::upper) EXPECT_LT(ink.top, 1920 / 3);
                    if (place == CaptionPlace::middle)
                        EXPECT_TRUE(ink.bottom > 1920 / 3 && ink.bottom < 1920 * 2 / 3) << ink.bottom;
                    if (place == CaptionPlace::lower) EXPECT_GT(ink.bottom, 1920 * 2 / 3);
                }
            }
}

TEST(CaptionLookDrawn, UpperThirdOfAFaceFramedClipSitsHigher)
{
    CaptionLook look;
    look.place = CaptionPlace::upper;
    AssCaptionRenderer renderer = openedRenderer();
    // The same look is drawn at 0.6 s with the last argument false, then true. The framed block's
    // bottom must sit above the plain block's top, allowing 10 pixels, so the whole block moves up
    // by more than its height.
    ASSERT_TRUE(renderer.setDocument(buildAssCaptionDocument(fixedPhrases(), look, false)).ok());
    const Ink plain = inkOf(renderer.render(0.6, 1080, 1920));
    ASSERT_TRUE(renderer.setDocument(buildAssCaptionDocument(fixedPhrases(), look, true)).ok());
    const Ink framed = inkOf(renderer.render(0.6, 1080, 1920));
    ASSERT_GT(framed.count, 500);
    EXPECT_LT(framed.bottom, plain.top + 10) << "the text moves up, off where the followed face sits";
}

// Pixels of the highlight colour (opaque, within a small tolerance) inside a box.
int highlightPixels(const CaptionPicture& picture, CaptionColor color, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = std::max(top, 0); y <= std::min(bottom, picture.height - 1); ++y)
        for (int x = std::max(left, 0); x <= std::min(right, picture.width - 1); ++x) {
            const std::uint32_t p = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            // Pixels with alpha below 250 are skipped, which leaves out translucent boxes and
            // antialiased edges. Red, green and blue sit in bits 16 to 23, 8 to 15 and 0 to 7, and
            // each must be within 24 of the target.
            if ((p >> 24) < 250) continue;
            const auto near = [](int a, int b) { return std::abs(a - b) <= 24; };
            if (near((p >> 16) & 0xFF, color.red) && near((p >> 8) & 0xFF, color.green) && near(p & 0xFF, color.blue))
                ++count;
        }
    return count;
}

TEST(CaptionLookDrawn, TheSpokenWordCarriesTheHighlightColourAtItsTimeAndNotBefore)
{
    // One word alone on its line, so its box is the ink of the event that marks it.
    const CaptionColor green{0x10, 0xE0, 0x40};
    const std::vector<CaptionPhraseTiming> phrases{
        {{{"first", 0.0, 1.0}, {"second", 1.0, 2.0}, {"third", 2.0, 3.0}}, 0.0, 3.0, ""}};
    AssCaptionRenderer renderer = openedRenderer();
    for (const CaptionStyle style : kCaptionStyles) {
        SCOPED_TRACE(std::string(captionStyleName(style)));
        CaptionLook look;
        look.style = style;
        look.highlight = green;
        ASSERT_TRUE(renderer.setDocument(buildAssCaptionDocument(phrases, look)).ok());
        // At 1.9 s "second" (1.0 to 2.0) is being spoken; at 0.5 s only "first" is.
        const CaptionPicture during = renderer.render(1.9, 1080, 1920);
        const CaptionPicture before = renderer.render(0.5, 1080, 1920);
        const Ink all = inkOf(during, 250); // the text, not a translucent box
        ASSERT_GT(all.count, 500);
        // "second" is the middle word of the centred line: its box is the middle third of the ink.
        const int third = (all.right - all.left) / 3;
        const int left = all.left + third, right = all.right - third;
        EXPECT_GT(highlightPixels(during, green, left, all.top, right, all.bottom), 150);
        // Before its time, "second" must show no highlight pixels at all.
        EXPECT_EQ(highlightPixels(before, green, left, all.top, right, all.bottom), 0);
    }
}

} // namespace
} // namespace orvane
