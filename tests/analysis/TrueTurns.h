#pragma once

#include "CameraSwitchSegment.h"

#include <string>
#include <vector>

namespace orvane::tessaly::test {

// One turn of a synthetic episode's script, as its truth file records it.
struct TrueTurn {
    int speaker = 0;
    double start = 0.0;
    double end = 0.0;
};

std::vector<TrueTurn> trueTurns(const std::string& truthPath);

// Each true speaker is shown by one camera in the middle of every one of their turns, and no two
// speakers share a camera.
void expectOneCameraPerSpeaker(const std::vector<TrueTurn>& turns, const std::vector<CameraSwitchSegment>& shots);

} // namespace orvane::tessaly::test
