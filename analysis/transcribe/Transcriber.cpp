#include "Transcriber.h"

#include "ExitCodes.h"
#include "Handle.h"
#include "RecogniserFiles.h"
#include "Vocabulary.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <numeric>
#include <thread>

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

namespace orvane::tessaly {

namespace {

constexpr std::size_t kMaxChunkFrames = 1500; // 15 s
constexpr std::size_t kPadFrames = 15;
constexpr double kDecoderFramesPerSecond = 100.0;
// Ten thousand words cover nearly all of everyday talk; the rest slow the search more than they
// add (chosen together with the limits below).
constexpr std::size_t kVocabularyWords = 10000;

inline void freeDecoder(ps_decoder_t* decoder) { ps_free(decoder); }
inline void freeConfig(cmd_ln_t* config) { cmd_ln_free_r(config); }
using DecoderHandle = Handle<ps_decoder_t, freeDecoder>;
using ConfigHandle = Handle<cmd_ln_t, freeConfig>;

// The decoder's default beams, but at most 1500 HMMs and 3 word exits per frame and no second
// passes: on the test episodes that, with the 10 000 words, kept the word error of 20 000 words,
// 3000 HMMs and 10 exits at 68 to 81 % of the time. Narrower beams, fewer HMMs or fewer Gaussians
// per frame cost a point or more of word error;
// the flat-lexicon pass made the word error worse here and the lattice pass costs a quarter more
// for about one point.
DecoderHandle makeDecoder(const SpeechModel& model, const std::string& dictionary)
{
    ConfigHandle config(cmd_ln_init(nullptr, ps_args(), TRUE,
                                    "-hmm", model.acousticModelDir.c_str(),
                                    "-lm", model.languageModel.c_str(),
                                    "-dict", dictionary.c_str(),
                                    "-samprate", "16000",
                                    "-beam", "1e-48",
                                    "-wbeam", "1e-34",
                                    "-pbeam", "1e-48",
                                    "-maxhmmpf", "1500",
                                    "-maxwpf", "3",
                                    "-fwdflat", "no",
                                    "-bestpath", "no",
                                    nullptr));
    if (!config) return nullptr;
    return DecoderHandle(ps_init(config.get()));
}

// Fillers and sentence marks carry no words; alternative pronunciations are named "word(2)".
std::string displayWord(const char* raw)
{
    std::string word = raw ? raw : "";
    if (word.empty() || word.front() == '<' || word.front() == '[' || word.front() == '+') return {};
    if (const auto paren = word.find('('); paren != std::string::npos) word.erase(paren);
    return word;
}

std::vector<Word> decodeChunk(ps_decoder_t* decoder, const std::vector<float>& mix, const FrameSpan& chunk)
{
    const std::size_t first = chunk.begin * kFrameSamples;
    const std::size_t last = std::min(mix.size(), chunk.end * kFrameSamples);
    std::vector<std::int16_t> pcm;
    pcm.reserve(last > first ? last - first : 0);
    for (std::size_t i = first; i < last; ++i)
        pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f)));

    std::vector<Word> words;
    if (pcm.empty() || ps_start_utt(decoder) < 0) return words;
    ps_process_raw(decoder, pcm.data(), pcm.size(), FALSE, TRUE);
    ps_end_utt(decoder);
    const double offset = frameTime(chunk.begin);
    for (ps_seg_t* segment = ps_seg_iter(decoder); segment; segment = ps_seg_next(segment)) {
        std::string text = displayWord(ps_seg_word(segment));
        if (text.empty()) continue;
        int startFrame = 0;
        int endFrame = 0;
        ps_seg_frames(segment, &startFrame, &endFrame);
        words.push_back({std::move(text), offset + startFrame / kDecoderFramesPerSecond,
                         offset + (endFrame + 1) / kDecoderFramesPerSecond});
    }
    return words;
}

std::size_t quietestFrame(const std::vector<float>& levelsDb, std::size_t from, std::size_t to)
{
    std::size_t best = from;
    for (std::size_t f = from; f < to && f < levelsDb.size(); ++f)
        if (levelsDb[f] < levelsDb[best]) best = f;
    return best;
}

} // namespace

std::vector<FrameSpan> transcriptionChunks(const std::vector<bool>& speech, const std::vector<float>& levelsDb)
{
    std::vector<FrameSpan> pieces;
    for (auto run : speechRuns(speech)) {
        // A run without a pause longer than the maximum is cut at its quietest moment.
        while (run.length() > kMaxChunkFrames) {
            const std::size_t cut = quietestFrame(levelsDb, run.begin + kMaxChunkFrames * 2 / 3, run.begin + kMaxChunkFrames);
            pieces.push_back({run.begin, cut});
            run.begin = cut;
        }
        pieces.push_back(run);
    }
    std::vector<FrameSpan> chunks;
    for (const auto& piece : pieces) {
        if (!chunks.empty() && piece.end - chunks.back().begin <= kMaxChunkFrames) chunks.back().end = piece.end;
        else chunks.push_back(piece);
    }
    // A little room tone either side helps the decoder settle.
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const std::size_t floor = i == 0 ? 0 : chunks[i - 1].end;
        chunks[i].begin = std::max(floor, chunks[i].begin > kPadFrames ? chunks[i].begin - kPadFrames : 0);
        const std::size_t ceiling = i + 1 < chunks.size() ? chunks[i + 1].begin : speech.size();
        chunks[i].end = std::min(ceiling, chunks[i].end + kPadFrames);
    }
    return chunks;
}

Result<std::vector<Word>> transcribe(const std::vector<float>& mix, const std::vector<FrameSpan>& chunks,
                                     const SpeechModel& model, unsigned threads,
                                     Progress& progress)
{
    err_set_logfp(nullptr); // the decoder's chatter would bury the progress lines
    auto files = RecogniserFiles::create(model);
    if (!files) return files.error();
    const SpeechModel& linked = files->model();
    if (const Status written = writeCommonWordsDictionary(model, kVocabularyWords, files->dictionaryPath()); !written)
        return written.error();

    std::vector<std::vector<Word>> results(chunks.size());
    std::size_t totalFrames = 0;
    for (const auto& chunk : chunks) totalFrames += chunk.length();

    // Longest first, so no core is left decoding one long chunk alone at the end.
    std::vector<std::size_t> order(chunks.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return chunks[a].length() > chunks[b].length(); });
    std::atomic<std::size_t> nextChunk{0};
    std::atomic<std::size_t> doneFrames{0};
    std::atomic<unsigned> failedDecoders{0};
    auto work = [&] {
        DecoderHandle decoder = makeDecoder(linked, files->dictionaryPath());
        if (!decoder) {
            ++failedDecoders;
            return;
        }
        for (std::size_t next = nextChunk++; next < chunks.size(); next = nextChunk++) {
            const std::size_t index = order[next];
            results[index] = decodeChunk(decoder.get(), mix, chunks[index]);
            doneFrames += chunks[index].length();
            progress.update(static_cast<double>(doneFrames) / static_cast<double>(std::max<std::size_t>(1, totalFrames)));
        }
    };
    const unsigned workers = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(chunks.size())));
    {
        std::vector<std::jthread> pool;
        for (unsigned i = 0; i < workers; ++i) pool.emplace_back(work);
    }
    // Workers that loaded a decoder drain the whole queue; only when none could is work left.
    if (failedDecoders == workers && !chunks.empty())
        return StudioError{kErrorDomain, kExitAnalysis, "cannot load the speech model from " + model.acousticModelDir};
    std::vector<Word> words;
    for (auto& chunkWords : results) words.insert(words.end(), chunkWords.begin(), chunkWords.end());
    return words;
}

} // namespace orvane::tessaly
