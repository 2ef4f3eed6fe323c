#pragma once

#include "FfmpegPtr.h"
#include "LoudnessCorrection.h"
#include "Result.h"

#include <cmath>
#include <optional>
#include <vector>

namespace orvane {

// The filter that measures loudness as the sound passes (EBU R128 with true peak); it tags each
// frame with the loudness of everything seen so far.
inline constexpr const char* kLoudnessMeterFilter = "ebur128=peak=true:metadata=1";

// Reads what kLoudnessMeterFilter tagged: after the last frame, the loudness of the whole sound.
class LoudnessMeter {
public:
    void observe(const AVFrame& frame);
    LoudnessMeasurement result() const { return measured_; }

private:
    LoudnessMeasurement measured_{-HUGE_VAL, -HUGE_VAL};
};

// The loudness of sound as a player hears it: `packets` from `encoder`, decoded and measured.
Result<LoudnessMeasurement> measureEncodedLoudness(const AVCodecContext& encoder, const std::vector<PacketPtr>& packets);

} // namespace orvane
