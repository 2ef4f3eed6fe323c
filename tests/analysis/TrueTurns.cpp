#include "TrueTurns.h"

#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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

void expectOneCameraPerSpeaker(const std::vector<TrueTurn>& turns, const std::vector<CameraSwitchSegment>& shots)
{
    std::map<int, std::int64_t> cameraOf;
    std::set<std::int64_t> used;
    for (const auto& turn : turns) {
        const double middle = 0.5 * (turn.start + turn.end);
        const auto shot = std::find_if(shots.begin(), shots.end(), [&](const auto& s) { return s.start <= middle && middle < s.end; });
        ASSERT_NE(shot, shots.end()) << "no shot at " << middle;
        const auto [known, added] = cameraOf.try_emplace(turn.speaker, shot->camera);
        EXPECT_EQ(known->second, shot->camera) << "speaker " << turn.speaker << " at " << middle;
        if (added) {
            EXPECT_TRUE(used.insert(shot->camera).second) << "speaker " << turn.speaker;
        }
    }
}

} // namespace orvane::tessaly::test
