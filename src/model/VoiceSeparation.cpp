/*
 * Turns a voice separation result into a short note on the speaker count and how far the split can
 * be relied on.
 */
#include "VoiceSeparation.h"

namespace orvane {

std::optional<std::string> voiceSeparationNote(const std::optional<VoiceSeparation>& separation)
{
    if (!separation) return std::nullopt;
    const std::string count = "speakers: " + std::to_string(separation->speakers);
    const bool noisySound = separation->snrDb < kNoisySoundDb;
    const std::string noisy = noisySound ? "; noisy sound" : "";
    // The sound's margins say nothing of a split the picture made.
    if (separation->splitByFaces > 0) return count + " (voices told apart by their faces" + noisy + ")";
    // Noise raises the bar: a joinMargin of 0.4 is clear at 20 dB but reads as 'may be merged' at
    // 10 dB, where 0.6 is needed.
    if (separation->joinMargin < (noisySound ? kClearSeparationMarginInNoise : kClearSeparationMargin))
        return count + " (voices may be merged" + noisy + ")";
    // Reached only when the joins look clear; with one voice splitMargin is absent and the note
    // reads clear.
    if (separation->splitMargin && *separation->splitMargin < kClearSeparationMargin)
        return count + " (a voice may be split" + noisy + ")";
    return count + " (clear)";
}

} // namespace orvane
