/*
 * Places every file's sound on the first file's clock. The longest sound serves as a hub. The
 * first file is placed on the hub once, then each other file is placed on the hub, and the two
 * placements are combined into a clock relative to the first file. If the first file cannot be
 * placed on the hub, the first file itself becomes the hub. A file that fails against the hub is
 * tried directly against the first file, and failing that, keeps the refusal message.
 */
#include "EpisodeSync.h"

#include "SoundPlacement.h"

#include <algorithm>

namespace orvane::tessaly {

namespace {

FileSync placed(const SourceClock& clock, double confidence) { return {true, clock, confidence, {}}; }

// `file` on the hub's clock and the first file on the hub's clock give `file` on the first's:
// t_first = (t_hub - first.offset) / first.rate.
SourceClock throughHub(const SourceClock& file, const SourceClock& first)
{
    // The offset becomes relative to the first file and is divided by its rate. The rate ratio is
    // stored as parts per million away from 1. For example, offsets 12 s and 2 s at rate 1 give an
    // offset of 10 s and a drift of 0.
    return {(file.offsetSeconds - first.offsetSeconds) / first.rate(), (file.rate() / first.rate() - 1.0) * 1e6};
}

} // namespace

std::vector<FileSync> syncEpisode(const std::vector<std::span<const float>>& sounds)
{
    std::vector<FileSync> result(sounds.size());
    if (sounds.empty()) return result;
    result[0] = placed({}, 1.0);
    std::vector<SyncSound> prepared;
    prepared.reserve(sounds.size());
    for (const auto& samples : sounds) prepared.push_back(syncSound(samples));

    std::size_t hub = 0;
    for (std::size_t i = 1; i < sounds.size(); ++i)
        if (sounds[i].size() > sounds[hub].size()) hub = i;
    SourceClock firstOnHub;
    double firstConfidence = 1.0;
    if (hub != 0) {
        auto first = placeSound(prepared[hub], prepared[0]);
        if (first) {
            firstOnHub = first->clock;
            firstConfidence = first->confidence;
        } else {
            // Without the first file's place on the hub nothing could be composed, so every file
            // is placed directly against the first.
            hub = 0;
        }
    }
    for (std::size_t i = 1; i < sounds.size(); ++i) {
        if (i == hub) {
            // The hub's own place: the inverse of the first file's place on it.
            const SourceClock inverse{-firstOnHub.offsetSeconds / firstOnHub.rate(), (1.0 / firstOnHub.rate() - 1.0) * 1e6};
            result[i] = placed(inverse, firstConfidence);
            continue;
        }
        auto onHub = placeSound(prepared[hub], prepared[i]);
        if (onHub && hub != 0) {
            // A composed placement is only as reliable as its weaker step.
            result[i] = placed(throughHub(onHub->clock, firstOnHub), std::min(onHub->confidence, firstConfidence));
            continue;
        }
        if (onHub) {
            result[i] = placed(onHub->clock, onHub->confidence);
            continue;
        }
        // The direct try is skipped when the hub is already the first file, because that attempt
        // just failed.
        if (hub != 0)
            if (auto direct = placeSound(prepared[0], prepared[i])) {
                result[i] = placed(direct->clock, direct->confidence);
                continue;
            }
        // The refusal records the hub attempt's message even when a direct attempt also failed.
        result[i].refusal = onHub.error().message;
    }
    return result;
}

} // namespace orvane::tessaly
