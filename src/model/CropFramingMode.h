#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace orvane {

// How the vertical 9:16 output frames the picture.
enum class CropFramingMode { single916, split2Up, wide };

inline constexpr std::array<CropFramingMode, 3> kAllCropFramingModes{
    CropFramingMode::single916, CropFramingMode::split2Up, CropFramingMode::wide};

// The label is also the identity: "Single 9:16", "Split 2-Up", "Wide".
std::string_view label(CropFramingMode mode);
// Built from its label only; any other text (also the case name) gives no value.
std::optional<CropFramingMode> cropFramingModeFromLabel(std::string_view text);

} // namespace orvane
