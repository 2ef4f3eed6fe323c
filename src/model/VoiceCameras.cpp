/*
 * For each speaker, in order of first appearance, picks the camera with the most total segment
 * seconds for that speaker.
 */
#include "VoiceCameras.h"

#include <algorithm>
#include <map>
#include <string>

namespace orvane {

std::vector<VoiceCamera> voiceCameras(const std::vector<CameraSwitchSegment>& segments)
{
    // secondsOn sorts speakers by name, so order remembers who spoke first.
    std::vector<std::string> order;
    std::map<std::string, std::map<std::int64_t, double>> secondsOn;
    for (const CameraSwitchSegment& segment : segments) {
        if (isNobodysTurn(segment)) continue;
        auto [voice, added] = secondsOn.try_emplace(segment.speaker);
        if (added) order.push_back(segment.speaker);
        // A segment whose end comes before its start adds nothing.
        voice->second[segment.camera] += std::max(0.0, segment.end - segment.start);
    }
    std::vector<VoiceCamera> voices;
    for (const std::string& speaker : order) {
        // Every listed speaker has at least one camera entry, so most is never the end iterator.
        const auto& cameras = secondsOn[speaker];
        // The lower camera number wins a tie, so the choice does not depend on the map's whims.
        const auto most = std::max_element(cameras.begin(), cameras.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        voices.push_back({speaker, most->first});
    }
    return voices;
}

} // namespace orvane
