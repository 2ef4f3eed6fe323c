#pragma once

#include <cstdint>
#include <string>

namespace orvane {

// What libx265 is asked for. The defaults were chosen from measurements (README, "Export encoder
// settings"); tests and benchmarks pass faster or matching settings.
struct HevcEncoderSettings {
    std::string preset = "veryfast";
    // Constant quality; ignored when averageBitRate is set.
    int crf = 24;
    // Bits per second for an average-bit-rate encode; 0 for constant quality.
    std::int64_t averageBitRate = 0;
    // Extra x265 parameters, "key=value:key=value". Eight frames of look-ahead instead of the preset's
    // fifteen keep a 4K export under 600 MB (README, "Export encoder settings").
    std::string x265Params = "rc-lookahead=8";
};

// The clip export's settings.
HevcEncoderSettings defaultClipEncoderSettings();
// The sample export's settings: an average of 6 Mbit/s.
HevcEncoderSettings defaultSampleEncoderSettings();

} // namespace orvane
