/*
 * Turns a list of spoken words into two transcript documents, plain text and JSON. speakerTurns
 * groups consecutive words of one speaker into turns, and both builders walk those turns. Each
 * turn is a span over the caller's words, not a copy, so the words must outlive the turns. JSON
 * strings go through appendJsonString, which escapes what JSON requires and uses the shared XML
 * character test, so both kinds of document drop the same bytes.
 */
#include "TranscriptWriter.h"

#include "ClockText.h"
#include "DoubleText.h"
#include "XmlEscape.h"

#include <algorithm>

namespace orvane {
namespace {

// A JSON string: quotes, backslashes and control characters escaped, bytes that are not UTF-8
// dropped (a title from a file name may hold them).
void appendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    std::size_t at = 0;
    while (at < text.size()) {
        // Read as unsigned so that bytes of multi-byte UTF-8 characters compare above 0x20 rather
        // than below zero.
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++at;
        } else if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            ++at;
        } else if (const std::size_t length = xmlCharacterLength(text, at); length > 0) {
            out.append(text, at, length);
            at += length;
        } else {
            ++at;
        }
    }
    out += '"';
}

std::string turnText(const SpeakerTurn& turn)
{
    std::string text;
    for (const SpokenWord& word : turn.words) {
        if (!text.empty()) text += ' ';
        text += word.text;
    }
    return text;
}

} // namespace

std::vector<SpeakerTurn> speakerTurns(std::span<const SpokenWord> words)
{
    std::vector<SpeakerTurn> turns;
    std::size_t first = 0;
    // The loop runs one past the end so the last run is closed at i == size. With no words the
    // loop never starts and no turn is made, so every turn holds at least one word. Speakers A, A,
    // B, A give three turns: two words, then one, then one.
    for (std::size_t i = 1; i <= words.size(); ++i) {
        if (i == words.size() || words[i].speaker != words[first].speaker) {
            turns.push_back({words[first].speaker, words.subspan(first, i - first)});
            first = i;
        }
    }
    return turns;
}

std::string buildTranscriptText(std::span<const SpokenWord> words)
{
    std::string out;
    for (const SpeakerTurn& turn : speakerTurns(words)) {
        if (!out.empty()) out += '\n';
        out += '[';
        out += hoursMinutesSecondsText(turn.words.front().start);
        out += ']';
        out += ' ';
        out += turn.speaker;
        out += ": ";
        out += turnText(turn);
        out += '\n';
    }
    return out;
}

std::string buildTranscriptJson(std::string_view title, std::span<const SpokenWord> words)
{
    // Written directly rather than through a JSON tree: a two-hour episode has 20 000 words.
    std::string out;
    out.reserve(256 + words.size() * 96);
    out += "{\n  \"title\": ";
    appendJsonString(out, title);
    out += ",\n  \"turns\": [";
    const std::vector<SpeakerTurn> turns = speakerTurns(words);
    for (std::size_t t = 0; t < turns.size(); ++t) {
        const SpeakerTurn& turn = turns[t];
        // A turn ends at the latest word end, which need not be the last word's end.
        double end = turn.words.front().end;
        for (const SpokenWord& word : turn.words) end = std::max(end, word.end);
        out += t == 0 ? "\n    {\n      \"speaker\": " : ",\n    {\n      \"speaker\": ";
        appendJsonString(out, turn.speaker);
        out += ",\n      \"start\": ";
        out += doubleText(turn.words.front().start);
        out += ",\n      \"end\": ";
        out += doubleText(end);
        out += ",\n      \"text\": ";
        appendJsonString(out, turnText(turn));
        out += ",\n      \"words\": [";
        for (std::size_t w = 0; w < turn.words.size(); ++w) {
            const SpokenWord& word = turn.words[w];
            out += w == 0 ? "\n        {\n          \"text\": " : ",\n        {\n          \"text\": ";
            appendJsonString(out, word.text);
            out += ",\n          \"start\": ";
            out += doubleText(word.start);
            out += ",\n          \"end\": ";
            out += doubleText(word.end);
            out += "\n        }";
        }
        out += turn.words.empty() ? "]\n    }" : "\n      ]\n    }";
    }
    // No words give an empty array, written as "turns": [].
    out += turns.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

} // namespace orvane
