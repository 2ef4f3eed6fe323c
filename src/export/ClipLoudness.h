#pragma once

#include "FfmpegPtr.h"
#include "LoudnessCorrection.h"
#include "Result.h"

#include <vector>

namespace orvane {

// Platform loudness for a clip's sound: -14 LUFS integrated with the true peak at or below -1 dBTP.
inline constexpr LoudnessTarget kClipLoudness{-14.0, -1.0};

// The loudness of sound as a player hears it: `packets` from `encoder`, decoded and measured.
Result<LoudnessMeasurement> measureEncodedLoudness(const AVCodecContext& encoder, const std::vector<PacketPtr>& packets);

} // namespace orvane
