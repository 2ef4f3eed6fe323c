#pragma once

#include "LoudnessCorrection.h"

#include <cmath>
#include <cstdint>

extern "C" {
#include <libavutil/frame.h>
}

namespace orvane {

// The filter that measures loudness as the sound passes (EBU R128 with true peak); it tags each
// frame with the loudness of everything seen so far.
inline constexpr const char* kLoudnessMeterFilter = "ebur128=peak=true:metadata=1";

// Reads what kLoudnessMeterFilter tagged: after the last frame, the loudness of the whole sound.
// Before any tagged frame it reads the meter's floor. A sound shorter than the meter's 400 ms block
// has no integrated loudness (the meter stays at its floor); it is read by its level instead.
class LoudnessMeter {
public:
    void observe(const AVFrame& frame);
    LoudnessMeasurement result() const;

private:
    LoudnessMeasurement measured_{kSilenceBelowLufs, -HUGE_VAL};
    // For the level of a short sound: the sum of every sample's square, and the samples of one
    // channel seen, at the rate of the last frame.
    double sumOfSquares_ = 0.0;
    std::int64_t samples_ = 0;
    int sampleRate_ = 0;
};

} // namespace orvane
