#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Where a file's moments fall on the episode's clock (the first file's): the file's second t is
// at offsetSeconds + t * (1 + driftPpm / 1e6) of the episode.
struct SourceClock {
    double offsetSeconds = 0.0;
    double driftPpm = 0.0;

    double rate() const { return 1.0 + driftPpm * 1e-6; }
    double episodeTime(double fileTime) const { return offsetSeconds + fileTime * rate(); }
    double fileTime(double episodeTime) const { return (episodeTime - offsetSeconds) / rate(); }

    bool operator==(const SourceClock&) const = default;
};

enum class SourceKind { camera, sound };

inline const char* sourceKindName(SourceKind kind) { return kind == SourceKind::sound ? "sound" : "camera"; }
inline std::optional<SourceKind> sourceKindNamed(std::string_view name)
{
    if (name == "camera") return SourceKind::camera;
    if (name == "sound") return SourceKind::sound;
    return std::nullopt;
}

// One file of an episode recorded as several (cameras, sound recorders), lined up by its sound.
struct EpisodeSource {
    std::string path;
    SourceKind kind = SourceKind::camera;
    SourceClock clock;
    double confidence = 0.0; // 0..1; the first file's is 1
    double durationSeconds = 0.0;

    bool operator==(const EpisodeSource&) const = default;
};

// A file given with the episode that could not be lined up, and why.
struct RefusedSource {
    std::string path;
    SourceKind kind = SourceKind::camera;
    std::string reason;

    bool operator==(const RefusedSource&) const = default;
};

} // namespace orvane
