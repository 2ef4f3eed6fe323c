#pragma once

#include "Analysis.h"
#include "AnalysisTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace orvane::tessaly {

struct LinedUpSources {
    std::vector<EpisodeSource> sources; // the video first
    std::vector<RefusedSource> refused;
    // The sound diarization listens to when another file serves it better than the video's own:
    // the sound files' microphone tracks, and the clearest room sound, on the video's clock.
    std::optional<DecodedAudio> diarizationSound;
    // The index in `sources` of the file whose sound is clearer than the video's own and serves as
    // diarizationSound's mix: the words are heard and the clean track made there too.
    std::optional<std::size_t> clearestRoomSound;
    // With two or more camera files, each camera file's 10 ms levels on the video's clock, in
    // camera order (the order of `sources`): how loudly each camera's own sound hears each voice.
    std::vector<std::vector<float>> cameraLevelsDb;
};

// Decodes the further files of the episode, places each on the video's clock by its sound and
// picks the sound diarization takes: with sound files their microphone tracks (lined up, drift
// corrected), otherwise the clearest file that covers the whole episode when clearly clearer
// than the video's own. A file that cannot be read or placed is refused (a notice names it and
// says why); the others are kept.
LinedUpSources lineUpSources(const AnalysisOptions& options, const DecodedAudio& video, std::vector<std::string>& notices);

} // namespace orvane::tessaly
