#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace orvane {

// One diarized speaker span and the camera that shows it. Duration is stored as given.
struct CameraSwitchSegment {
    std::string speaker;
    std::int64_t camera = 1;
    std::string cameraLabel;
    double start = 0.0;
    double end = 0.0;
    double duration = 0.0;
    std::string excerpt;

    // "camera-start-end", for example 1-0.0-11.4.
    std::string id() const;
    bool operator==(const CameraSwitchSegment&) const = default;
};

// The speaker labels the analysis gives a span that is nobody's turn: voices at once, and a
// recording without speech.
inline constexpr const char* kCrosstalkSpeaker = "CROSSTALK";
inline constexpr const char* kSilenceSpeaker = "SILENCE";

inline bool isNobodysTurn(const CameraSwitchSegment& segment)
{
    return segment.speaker == kCrosstalkSpeaker || segment.speaker == kSilenceSpeaker;
}

} // namespace orvane

template <>
struct std::hash<orvane::CameraSwitchSegment> {
    std::size_t operator()(const orvane::CameraSwitchSegment& segment) const noexcept;
};
