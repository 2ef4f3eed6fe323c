#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvane {

// How clearly the voices of one mixed track came apart: the plan's "diarization"."separation".
// The margins are natural logs of how far the voice clustering's nearest decisions lay from its
// line: `joinMargin` for the joins it made (small: two voices may have been taken for one),
// `splitMargin` for the first join it refused (absent with one voice; small: one voice may have
// been taken for two). `snrDb` is the speech over the room's sound on that track.
// `splitByFaces`: how many of the sound's voices the faces' mouths split in two (the margins stay
// the sound's own).
struct VoiceSeparation {
    std::int64_t speakers = 0;
    double joinMargin = 0.0;
    std::optional<double> splitMargin;
    double snrDb = 0.0;
    std::int64_t splitByFaces = 0;

    bool operator==(const VoiceSeparation&) const = default;
};

// Under this margin a decision could have gone the other way.
inline constexpr double kClearSeparationMargin = 0.2;
// Speech this little over the room's sound blurs voices together: two voices then cost little
// more to join than one voice's stretches, so a join needs a wider margin to count as clear.
inline constexpr double kNoisySoundDb = 15.0;
inline constexpr double kClearSeparationMarginInNoise = 0.6;

// "speakers: 2 (clear)", "speakers: 1 (voices may be merged; noisy sound)", "speakers: 3 (a voice
// may be split)", "speakers: 2 (voices told apart by their faces)"; nothing without a separation
// (one microphone each, or an older plan).
std::optional<std::string> voiceSeparationNote(const std::optional<VoiceSeparation>& separation);

} // namespace orvane
