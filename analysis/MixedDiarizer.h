#pragma once

#include "FrameLabels.h"
#include "VoiceFeatures.h"

#include <vector>

namespace orvane::tessaly {

// Tells voices apart on one mixed track from cepstra and pitch: speech is cut into short pieces,
// pieces are merged bottom-up while their Gaussians are closer than two voices ever are, and the
// voices' models then relabel every frame with a Viterbi pass so turns land where they change.
FrameLabels labelVoicesByClustering(const std::vector<VoiceVector>& features, const std::vector<bool>& speech);

} // namespace orvane::tessaly
