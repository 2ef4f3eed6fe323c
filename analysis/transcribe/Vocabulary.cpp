/*
 * Writes a trimmed copy of the pronunciation dictionary holding only the language model's most
 * probable words. It reads the n-gram model with its own log-math table and scores each unigram
 * with no history. It keeps the top `words` by score and copies to `path` every dictionary line
 * whose headword is kept, alternatives included. Failing to read ends with kExitAnalysis and
 * failing to write with kExitOutput.
 */
#include "Vocabulary.h"

#include "ExitCodes.h"
#include "Handle.h"

#include <algorithm>
#include <fstream>
#include <unordered_set>
#include <vector>

#include <pocketsphinx.h>
#include <sphinxbase/logmath.h>
#include <sphinxbase/ngram_model.h>

namespace orvane::tessaly {

namespace {

inline void freeNgramModel(ngram_model_t* model) { ngram_model_free(model); }
inline void freeLogMath(logmath_t* math) { logmath_free(math); }
using NgramHandle = Handle<ngram_model_t, freeNgramModel>;
using LogMathHandle = Handle<logmath_t, freeLogMath>;

constexpr double kLogBase = 1.0001; // the decoder's own log base

} // namespace

Status writeCommonWordsDictionary(const SpeechModel& model, std::size_t words, const std::string& path)
{
    // The model cannot be read without this table; if the table fails, the model stays null and
    // the same error is reported.
    const LogMathHandle math(logmath_init(kLogBase, 0, 0));
    const NgramHandle languageModel(math ? ngram_model_read(nullptr, model.languageModel.c_str(), NGRAM_AUTO, math.get()) : nullptr);
    if (!languageModel) return StudioError{kErrorDomain, kExitAnalysis, "cannot read the language model " + model.languageModel};

    // The first count is the number of unigrams, so word ids run from 0 to that count minus one.
    const std::uint32_t unigrams = ngram_model_get_counts(languageModel.get())[0];
    std::vector<std::pair<std::int32_t, std::int32_t>> ranked; // (log probability, word id)
    ranked.reserve(unigrams);
    for (std::uint32_t id = 0; id < unigrams; ++id) {
        std::int32_t order = 0;
        // With no history words, the score is the word's unigram log probability; the returned
        // order is not used.
        ranked.emplace_back(ngram_ng_score(languageModel.get(), static_cast<std::int32_t>(id), nullptr, 0, &order),
                            static_cast<std::int32_t>(id));
    }
    // Asking for more words than the model holds keeps them all: 10000 of 5000 unigrams keeps
    // 5000.
    const std::size_t keep = std::min(words, ranked.size());
    // Only the first `keep` entries end up sorted, highest score first; the rest stay unordered
    // and are never read.
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(keep), ranked.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    std::unordered_set<std::string> common;
    for (std::size_t i = 0; i < keep; ++i) common.insert(ngram_word(languageModel.get(), ranked[i].second));

    std::ifstream in(model.dictionary);
    std::ofstream out(path, std::ios::trunc);
    if (!in) return StudioError{kErrorDomain, kExitAnalysis, "cannot read the dictionary " + model.dictionary};
    if (!out) return StudioError{kErrorDomain, kExitOutput, "cannot write " + path};
    for (std::string line; std::getline(in, line);) {
        // "word pronunciation" or "word(2) pronunciation" for alternatives.
        const std::size_t end = line.find_first_of(" \t(");
        // The headword ends at the first space, tab or "(", so "read(2) R EH D" is kept when
        // "read" is; a line with none of these is dropped.
        if (end != std::string::npos && common.contains(line.substr(0, end))) out << line << '\n';
    }
    // Flushing first means a failure to write the buffered tail is still caught by the check
    // below.
    out.flush();
    if (!out) return StudioError{kErrorDomain, kExitOutput, "cannot write " + path};
    return Done{};
}

} // namespace orvane::tessaly
