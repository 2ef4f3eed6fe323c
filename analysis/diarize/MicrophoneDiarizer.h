#pragma once

#include "FrameLabels.h"

#include <cstddef>
#include <vector>

namespace orvane::tessaly {

// Tracks that carry a voice at all; a silent spare channel or a dead microphone that only hums
// takes no part.
std::vector<std::size_t> usableTracks(const std::vector<std::vector<float>>& trackLevelsDb);

// True when the tracks are really one mix (a stereo copy, say) rather than one per microphone:
// their levels, each against its own speech level, hardly differ while anyone speaks.
bool tracksAreCopies(const std::vector<std::vector<float>>& trackLevelsDb, const std::vector<std::size_t>& tracks,
                     const std::vector<bool>& speech);

// With one track per microphone the speaker is the loudest track, each track measured against its
// own speech level so gain differences and bleed from the others do not count. A new speaker takes
// over only when clearly louder (hysteresis); two tracks near the top together are crosstalk.
// Works through the recording chunk by chunk, carrying the current speaker across chunks.
class MicrophoneLabeler {
public:
    MicrophoneLabeler(const std::vector<std::vector<float>>& trackLevelsDb, const std::vector<std::size_t>& tracks);
    // Labels frames [begin, end) of `labels`.
    void label(std::size_t begin, std::size_t end, const std::vector<bool>& speech, FrameLabels& labels);

private:
    struct TrackView {
        std::vector<float> relativeDb;
        double activeThresholdDb = 0.0;
    };
    std::vector<TrackView> views_;
    int current_ = -1;
};

} // namespace orvane::tessaly
