#pragma once

#include "FrameLabels.h"
#include "Mfcc.h"

#include <vector>

namespace orvane::tessaly {

// Tells voices apart on one mixed track: speech is cut into short pieces, pieces are merged
// bottom-up while one Gaussian per voice explains them better (BIC), and the voices' models then
// relabel every frame with a Viterbi pass so turns land on the frames where they change.
FrameLabels labelVoicesByClustering(const std::vector<CepstralVector>& cepstra, const std::vector<bool>& speech);

} // namespace orvane::tessaly
