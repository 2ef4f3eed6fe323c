#pragma once

#include <string>
#include <vector>

namespace orvane::test {

// Transcript words no recogniser should give but some do, and what every caption shows of them.
// `shown` empty: the word is left out. The format columns, when set, are the writer's escaping of
// `shown`; unset, the format writes `shown` as it is.
struct OddCaptionWord {
    const char* what;
    std::string text;
    std::string shown;
    std::string srt = {};
    std::string vtt = {};
    std::string ass = {};
};

inline const std::vector<OddCaptionWord>& oddCaptionWords()
{
    static const std::vector<OddCaptionWord> words{
        {"line break", "a\nb", "a b"},
        {"carriage return and line feed", "a\r\nb", "a b"},
        {"lone carriage return", "a\rb", "a b"},
        {"tabs, at either end too", "\tTab\tbed\t", "Tab bed"},
        {"line separator and no-break space", "a\u2028b\u00A0c", "a b c"},
        {"runs of spaces", "  two   spaces  ", "two spaces"},
        {"control characters", "be\x07l\x1Bl", "bell"},
        {"a C1 control", "x\xC2\x90y", "xy"},
        {"broken UTF-8: a cut sequence, a stray byte, an overlong slash", "f\xC3\xBCr\xFF\xC0\xAF!\xC3", "f\u00FCr!"},
        {"empty", "", ""},
        {"white space only", " \t\n\u3000 ", ""},
        {"control characters only", "\x01\x02\x7F", ""},
        {"an arrow", "a-->b", "a-->b", "a->b", "a--&gt;b"},
        {"override braces", "{\\b1}bold", "{\\b1}bold", {}, {}, "\\{\\\u2060b1\\}bold"},
        {"markup", "<i>&amp;", "<i>&amp;", {}, "&lt;i&gt;&amp;amp;"},
        {"non-ASCII text", "Gr\u00FC\u00DFe \u6771\u4EAC", "Gr\u00FC\u00DFe \u6771\u4EAC"},
    };
    return words;
}

} // namespace orvane::test
