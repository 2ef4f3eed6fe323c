#pragma once

#include "FrameLabels.h"
#include "VoiceFeatures.h"

#include <vector>

namespace orvane::tessaly {

// Tells voices apart on one mixed track: speech is cut into short pieces, each summed up by its
// mean cepstra and pitch; the pieces are grouped bottom-up until two groups differ more than one
// voice's pieces ever do, and the voices' Gaussians then relabel every frame with a Viterbi pass
// so turns land where they change.
FrameLabels labelVoicesByClustering(const std::vector<VoiceVector>& features, const std::vector<bool>& speech);

} // namespace orvane::tessaly
