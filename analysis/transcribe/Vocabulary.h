#pragma once

#include "Result.h"
#include "SpeechModel.h"

#include <cstddef>
#include <string>

namespace orvane::tessaly {

// Writes a pronunciation dictionary holding only the `words` most likely words of the language
// model (with all their pronunciations) to `path`. The decoder's search grows with the size of its
// lexicon; the model's rarest hundred thousand words cost most of the time and add confusions.
Status writeCommonWordsDictionary(const SpeechModel& model, std::size_t words, const std::string& path);

} // namespace orvane::tessaly
