// Runs the diarization stage alone, as the analysis tool feeds it (decode, speech, pitch), on
// each file given and prints one JSON line per file: the plan's "diarization" shape (segments,
// speaker_count, separation) and the stage's wall seconds.
#include "AudioDecoder.h"
#include "Diarizer.h"
#include "Levels.h"
#include "Pitch.h"
#include "SpeechActivity.h"

#include <chrono>
#include <cstdio>
#include <string>

using namespace orvane::tessaly;

namespace {

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tessaly_diarize_only FILE...\n");
        return 2;
    }
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        Progress silent(nullptr);
        auto decoded = decodeAudio(argv[i], silent);
        if (!decoded.ok()) {
            std::fprintf(stderr, "%s: %s\n", argv[i], decoded.error().message.c_str());
            ++failures;
            continue;
        }
        const auto& audio = decoded.value();
        const auto speech = detectSpeech(frameLevelsDb(audio.mix.data(), audio.mix.size(), kFrameSamples));
        const auto pitch = trackPitch(audio.mix, speech);
        const auto started = std::chrono::steady_clock::now();
        const Diarization d = diarize(audio, speech, pitch, silent);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

        std::printf("{\"file\": \"%s\", \"diarize_seconds\": %.3f, \"diarization\": {\"speaker_count\": %d, ",
                    escaped(argv[i]).c_str(), seconds, d.speakerCount);
        if (d.separation) {
            std::printf("\"separation\": {\"join_margin\": %.3f, ", d.separation->joinMargin);
            if (d.separation->splitMargin) std::printf("\"split_margin\": %.3f, ", *d.separation->splitMargin);
            std::printf("\"snr_db\": %.1f}, ", d.separation->snrDb);
        }
        std::printf("\"segments\": [");
        for (std::size_t s = 0; s < d.segments.size(); ++s) {
            const auto& segment = d.segments[s];
            std::printf("%s{\"start\": %.3f, \"end\": %.3f, \"camera\": %lld, \"speaker\": \"%s\"}", s ? ", " : "",
                        segment.start, segment.end, static_cast<long long>(segment.camera),
                        escaped(segment.speaker).c_str());
        }
        std::printf("]}}\n");
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}
