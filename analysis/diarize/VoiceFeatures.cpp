/*
 * Builds each frame's voice vector from its cepstra with the pitch appended, holding the last
 * voiced pitch through unvoiced frames.
 */
#include "VoiceFeatures.h"

#include <algorithm>

namespace orvane::tessaly {

std::vector<VoiceVector> voiceFeatures(const std::vector<CepstralVector>& cepstra, const std::vector<float>& pitch)
{
    std::vector<VoiceVector> features(cepstra.size());
    float held = 0.0f;
    for (std::size_t f = 0; f < cepstra.size(); ++f) {
        std::copy(cepstra[f].begin(), cepstra[f].end(), features[f].begin());
        // Frames past the end of the pitch track keep the pitch last held.
        if (f < pitch.size() && pitch[f] > 0) held = pitch[f];
        features[f][kCepstra] = held;
    }
    // The first voiced pitch stands in for the unvoiced frames before it.
    const auto firstVoiced = std::find_if(pitch.begin(), pitch.end(), [](float p) { return p > 0; });
    // Only the leading frames can still be 0 here, so the loop stops at the first held pitch; with
    // no voiced frame at all, every pitch stays 0.
    if (firstVoiced != pitch.end())
        for (std::size_t f = 0; f < features.size() && features[f][kCepstra] == 0.0f; ++f) features[f][kCepstra] = *firstVoiced;
    return features;
}

} // namespace orvane::tessaly
