#pragma once

#include "CameraSwitchSegment.h"
#include "ProjectDocument.h"

#include <vector>

namespace orvane {

// The voices of the segments in the order they first speak (nobody's turns left out), each with
// the camera that shows the most of its turns.
std::vector<VoiceCamera> voiceCameras(const std::vector<CameraSwitchSegment>& segments);

} // namespace orvane
