// Runs the diarization stage alone, fed as the analysis tool feeds it (decode, speech, pitch), on
// each file given, and prints one JSON line per file: the plan's "diarization" as the tool writes
// it, and the stage's wall seconds.
#include "AudioDecoder.h"
#include "Diarizer.h"
#include "Levels.h"
#include "Pitch.h"
#include "PlanWriter.h"
#include "SpeechActivity.h"

#include <chrono>
#include <cstdio>

using namespace orvane::tessaly;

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
        Plan plan;
        plan.diarization = diarize(audio, speech, pitch, silent);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

        const nlohmann::ordered_json line = {{"file", argv[i]},
                                             {"diarize_seconds", seconds},
                                             {"diarization", planDocument(plan)["diarization"]}};
        std::printf("%s\n", line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}
