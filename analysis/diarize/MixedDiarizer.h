#pragma once

#include "FrameLabels.h"
#include "VoiceFeatures.h"

#include <optional>
#include <vector>

namespace orvane::tessaly {

// Tells voices apart on one mixed track: a small mixture of the recording's sounds is fitted, speech
// is cut into short pieces, each summed up per sound; the pieces are grouped bottom-up until two
// groups differ several times more than one voice's pieces do, and each voice's own version of the
// mixture then relabels every frame with a Viterbi pass so turns land where they change.
// The margins are those of the grouping (VoiceGrouping), for the plan's note on how clearly the
// voices came apart.
struct MixedVoices {
    FrameLabels labels;
    double joinMargin = 0.0;
    std::optional<double> splitMargin;
};
MixedVoices labelVoicesByClustering(const std::vector<VoiceVector>& features, const std::vector<bool>& speech);

} // namespace orvane::tessaly
