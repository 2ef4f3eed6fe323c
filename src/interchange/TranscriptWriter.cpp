#include "TranscriptWriter.h"

#include "DocumentText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

void appendTwoDigits(std::string& out, std::int64_t value)
{
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}

// [hh:mm:ss] of the whole seconds before `seconds`.
void appendTurnTime(std::string& out, double seconds)
{
    const auto whole = static_cast<std::int64_t>(std::clamp(std::floor(seconds), 0.0, 1e15));
    out += '[';
    if (whole / 3600 < 10) out += '0';
    appendInteger(out, whole / 3600);
    out += ':';
    appendTwoDigits(out, whole / 60 % 60);
    out += ':';
    appendTwoDigits(out, whole % 60);
    out += ']';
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
        appendTurnTime(out, turn.words.front().start);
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
    nlohmann::ordered_json turns = nlohmann::ordered_json::array();
    for (const SpeakerTurn& turn : speakerTurns(words)) {
        nlohmann::ordered_json turnWords = nlohmann::ordered_json::array();
        double end = turn.words.front().end;
        for (const SpokenWord& word : turn.words) {
            turnWords.push_back({{"text", word.text}, {"start", word.start}, {"end", word.end}});
            end = std::max(end, word.end);
        }
        turns.push_back({{"speaker", turn.speaker},
                         {"start", turn.words.front().start},
                         {"end", end},
                         {"text", turnText(turn)},
                         {"words", std::move(turnWords)}});
    }
    const nlohmann::ordered_json document = {{"title", std::string(title)}, {"turns", std::move(turns)}};
    // Word texts are clean UTF-8 already; a title from a file name may not be.
    return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

} // namespace orvane
