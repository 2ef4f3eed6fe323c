/*
 * Holds one ranked clip suggestion: its rank, its source times and the text and numbers that
 * describe it, with the rank doubling as its id.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvane {

// One ranked highlight clip candidate.
struct ViralHookClip {
    std::int64_t rank = 1;
    std::string title;
    double start = 0.0;
    double end = 0.0;
    // Stored beside start and end rather than computed, so it no longer matches end - start if
    // either one is changed later.
    double duration = 0.0;
    std::int64_t score = 85;
    std::string hook;
    std::string reason;
    std::int64_t cameraCuts = 4;
    std::vector<std::int64_t> speakers;

    ViralHookClip() = default;
    // Duration is end - start, stored unrounded (11.4 to 33.2 gives 21.800000000000004).
    ViralHookClip(std::int64_t rank, std::string title, double start, double end, std::int64_t score,
                  std::string hook, std::string reason, std::int64_t cameraCuts,
                  std::vector<std::int64_t> speakers);

    // Two clips with the same rank share an id.
    std::int64_t id() const { return rank; }
    bool operator==(const ViralHookClip&) const = default;
};

} // namespace orvane

template <>
struct std::hash<orvane::ViralHookClip> {
    std::size_t operator()(const orvane::ViralHookClip& clip) const noexcept;
};
