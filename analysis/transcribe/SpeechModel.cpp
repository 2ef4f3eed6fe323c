/*
 * Finds the pocketsphinx English model by trying candidate folders in a fixed order:
 * TESSALY_MODEL_DIR when set and non-empty, the folder beside the resolved executable's prefix,
 * then two system folders. The first candidate holding the acoustic model's mdef, the language
 * model and the dictionary under their fixed names wins.
 */
#include "SpeechModel.h"

#include "ExitCodes.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace orvane::tessaly {

namespace fs = std::filesystem;

Result<SpeechModel> findSpeechModel(const std::string& executablePath)
{
    std::vector<fs::path> candidates;
    if (const char* dir = std::getenv("TESSALY_MODEL_DIR"); dir && *dir) candidates.emplace_back(dir);
    std::error_code error;
    // canonical follows symlinks, so a link to the tool still finds its real prefix; if it fails,
    // that candidate is skipped.
    const fs::path executable = fs::canonical(executablePath, error);
    // Installed, the tool is <prefix>/libexec/orvane/tessaly and pocketsphinx-en-us puts the model
    // in <prefix>/share/pocketsphinx, three folders up and across.
    if (!error) candidates.push_back(executable.parent_path().parent_path().parent_path() / "share/pocketsphinx/model/en-us");
    candidates.emplace_back("/usr/share/pocketsphinx/model/en-us");
    candidates.emplace_back("/usr/local/share/pocketsphinx/model/en-us");

    for (const auto& dir : candidates) {
        SpeechModel model{(dir / "en-us").string(), (dir / "en-us.lm.bin").string(), (dir / "cmudict-en-us.dict").string()};
        // With error codes, a file that cannot be checked counts as missing and the next candidate
        // is tried.
        if (fs::is_regular_file(fs::path(model.acousticModelDir) / "mdef", error) &&
            fs::is_regular_file(model.languageModel, error) && fs::is_regular_file(model.dictionary, error))
            return model;
    }
    // Reached only when no candidate held all three files.
    return StudioError{kErrorDomain, kExitAnalysis,
                       "English speech model not found (install pocketsphinx-en-us or set TESSALY_MODEL_DIR)"};
}

} // namespace orvane::tessaly
