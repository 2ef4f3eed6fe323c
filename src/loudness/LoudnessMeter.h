#pragma once

#include "LoudnessCorrection.h"

#include <cmath>

extern "C" {
#include <libavutil/frame.h>
}

namespace orvane {

// The filter that measures loudness as the sound passes (EBU R128 with true peak); it tags each
// frame with the loudness of everything seen so far.
inline constexpr const char* kLoudnessMeterFilter = "ebur128=peak=true:metadata=1";

// Reads what kLoudnessMeterFilter tagged: after the last frame, the loudness of the whole sound.
// Before any tagged frame it reads the meter's floor.
class LoudnessMeter {
public:
    void observe(const AVFrame& frame);
    LoudnessMeasurement result() const { return measured_; }

private:
    LoudnessMeasurement measured_{kSilenceBelowLufs, -HUGE_VAL};
};

} // namespace orvane
