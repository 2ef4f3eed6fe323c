#pragma once

#include "AnalysisTypes.h"
#include "Progress.h"
#include "Result.h"
#include "SpeechActivity.h"
#include "SpeechModel.h"

#include <string>
#include <vector>

namespace orvane::tessaly {

// Stretches of speech no longer than a set maximum, cut at pauses, that decode independently.
std::vector<FrameSpan> transcriptionChunks(const std::vector<bool>& speech, const std::vector<float>& levelsDb);

// Recognises the words of the 16 kHz mix with pocketsphinx, one decoder per worker thread, each
// taking the next chunk as it finishes the last. Words come back in time order.
Result<std::vector<Word>> transcribe(const std::vector<float>& mix, const std::vector<FrameSpan>& chunks,
                                     const SpeechModel& model, unsigned threads,
                                     Progress& progress);

} // namespace orvane::tessaly
