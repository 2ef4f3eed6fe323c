#pragma once

#include "Result.h"

#include <string>

namespace orvane::tessaly {

// Files of the pocketsphinx English model.
struct SpeechModel {
    std::string acousticModelDir;
    std::string languageModel;
    std::string dictionary;
};

// Looks for the model in TESSALY_MODEL_DIR, under the installed tool's prefix (the tool being
// <prefix>/libexec/orvane/tessaly: <prefix>/share/pocketsphinx/model/en-us) and in the standard
// system locations of the pocketsphinx-en-us package.
Result<SpeechModel> findSpeechModel(const std::string& executablePath);

} // namespace orvane::tessaly
