/*
 * Reads a synthetic episode's truth file into speaker turns, crosstalk passages and normalized
 * words. These are then used to score the tool's output: a word error rate by edit distance, and a
 * check that the shots give each speaker a camera of their own. Each reader parses the file
 * afresh, and a missing key throws from nlohmann::json's at().
 */
#include "TrueTurns.h"

#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <cstdint>
#include <map>
#include <set>

namespace orvane::tessaly::test {

std::vector<TrueTurn> trueTurns(const std::string& truthPath)
{
    const auto truth = nlohmann::json::parse(readFile(truthPath));
    std::vector<TrueTurn> turns;
    for (const auto& turn : truth.at("turns")) turns.push_back({turn.at("speaker"), turn.at("start"), turn.at("end")});
    return turns;
}

std::vector<std::pair<double, double>> trueCrosstalk(const std::string& truthPath)
{
    const auto truth = nlohmann::json::parse(readFile(truthPath));
    std::vector<std::pair<double, double>> passages;
    for (const auto& passage : truth.at("crosstalk")) passages.emplace_back(passage.at("start"), passage.at("end"));
    return passages;
}

std::string plainWord(const std::string& text)
{
    std::string word;
    // "Don't," becomes "don't" and "Hello!" becomes "hello"; a token such as "--" becomes empty
    // and trueWords drops it.
    for (const char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '\'') word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

std::vector<std::string> trueWords(const std::string& truthPath)
{
    std::vector<std::string> words;
    const auto truth = nlohmann::json::parse(readFile(truthPath));
    for (const auto& turn : truth.at("turns")) {
        std::istringstream text(turn.at("text").get<std::string>());
        for (std::string token; text >> token;)
            if (auto word = plainWord(token); !word.empty()) words.push_back(std::move(word));
    }
    return words;
}

double wordErrorRate(const std::vector<std::string>& reference, const std::vector<std::string>& hypothesis)
{
    // Levenshtein distance over words kept in two rows: previous[j] is the distance from the first
    // i-1 reference words to the first j hypothesis words.
    std::vector<std::size_t> previous(hypothesis.size() + 1);
    for (std::size_t j = 0; j <= hypothesis.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= reference.size(); ++i) {
        std::vector<std::size_t> current(hypothesis.size() + 1);
        current[0] = i;
        for (std::size_t j = 1; j <= hypothesis.size(); ++j)
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (reference[i - 1] != hypothesis[j - 1])});
        previous = std::move(current);
    }
    // Reference "a b c" against "a c" gives distance 1 and a rate of 1/3; an empty reference
    // divides by 1, so the rate is the hypothesis length.
    return static_cast<double>(previous.back()) / static_cast<double>(std::max<std::size_t>(1, reference.size()));
}

void expectOneCameraPerSpeaker(const std::vector<TrueTurn>& turns, const std::vector<CameraSwitchSegment>& shots,
                               double minTurnSeconds, const std::vector<std::pair<double, double>>& crosstalk)
{
    std::map<int, std::int64_t> cameraOf;
    std::set<std::int64_t> used;
    for (const auto& turn : turns) {
        // Turns shorter than minTurnSeconds are not checked.
        if (turn.end - turn.start < minTurnSeconds) continue;
        const double middle = 0.5 * (turn.start + turn.end);
        if (std::any_of(crosstalk.begin(), crosstalk.end(), [&](const auto& c) { return c.first <= middle && middle < c.second; }))
            continue;
        const auto shot = std::find_if(shots.begin(), shots.end(), [&](const auto& s) { return s.start <= middle && middle < s.end; });
        // A failed ASSERT here returns from this helper only, not from the calling test.
        ASSERT_NE(shot, shots.end()) << "no shot at " << middle;
        // The first checked turn of a speaker fixes their camera, and every later turn must be
        // shown by that same camera.
        const auto [known, added] = cameraOf.try_emplace(turn.speaker, shot->camera);
        EXPECT_EQ(known->second, shot->camera) << "speaker " << turn.speaker << " at " << middle;
        if (added) {
            // Only that first turn claims the camera, and the check fails if another speaker
            // claimed it already.
            EXPECT_TRUE(used.insert(shot->camera).second) << "speaker " << turn.speaker;
        }
    }
}

} // namespace orvane::tessaly::test
