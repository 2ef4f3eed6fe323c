#pragma once

#include "EpisodeSource.h"
#include "Result.h"

#include <span>
#include <vector>

namespace orvane::tessaly {

// One file's sound as the sync reads it: its 16 kHz mono samples (held elsewhere) and their onset
// envelope.
struct SyncSound {
    std::span<const float> samples;
    std::vector<float> envelope;

    double seconds() const;
};
SyncSound syncSound(std::span<const float> samples);

struct Placement {
    SourceClock clock;          // the other file on the reference's clock
    double confidence = 0.0; // 0..1, see placeSound
    int matched = 0;         // windows of the other file that found their place in the reference
    int agreeing = 0;        // of them, those on the fitted clock line
};

// Finds where `other` lies on `reference`'s clock. Windows of 20 s spread along `other` are each
// matched against the whole of `reference` by their onset envelopes (a coarse place to 10 ms),
// then refined to a fraction of a sample by a phase-only correlation of the waveforms in a 2.5 s
// stretch; a line through the windows that agree gives the offset and the clock drift (up to
// 300 ppm), so a file that overlaps only in part is placed by the windows inside the overlap.
// The confidence is the share of the windows inside the overlap that agree, times how far their
// best match stands above the next best (1 - second / best, the median). Fails with the reason
// when the sound matches nowhere or not consistently.
Result<Placement> placeSound(const SyncSound& reference, const SyncSound& other);

} // namespace orvane::tessaly
