#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace orvane {

// Which audio the user monitors.
enum class AudioAuditMode { original, studioClean };

inline constexpr std::array<AudioAuditMode, 2> kAllAudioAuditModes{
    AudioAuditMode::original, AudioAuditMode::studioClean};

// "Original" or "Studio Clean"; also the identity.
std::string_view label(AudioAuditMode mode);
std::optional<AudioAuditMode> audioAuditModeFromLabel(std::string_view text);

} // namespace orvane
