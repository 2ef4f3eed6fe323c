#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace orvane {

// One timed word, with any attached punctuation.
struct TranscriptWord {
    std::string text;
    double start = 0.0;
    double end = 0.0;

    // "start-text", for example 0.7-talks.
    std::string id() const;
    bool operator==(const TranscriptWord&) const = default;
};

} // namespace orvane

template <>
struct std::hash<orvane::TranscriptWord> {
    std::size_t operator()(const orvane::TranscriptWord& word) const noexcept;
};
