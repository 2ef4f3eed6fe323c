#pragma once

#include "CameraSwitchSegment.h"
#include "EpisodeSource.h"
#include "FacePlan.h"
#include "TranscriptWord.h"
#include "ViralHookClip.h"
#include "VoiceSeparation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// The analysis tool's "plan.json", field for field. Nested records mirror the document's objects;
// optional keys that were absent (or null) stay absent.
struct CLIAnalyzePlan {
    // "media": facts about the source video.
    struct Media {
        std::string path; // as the tool saw it; not used by the studio
        double durationSeconds = 0.0;
        std::int64_t width = 0;
        std::int64_t height = 0;
        double fps = 0.0;

        bool operator==(const Media&) const = default;
    };

    // "timings": speed figures of the analysis.
    struct Timings {
        double asrRTFx = 0.0;
        double diarMedianChunkMs = 0.0;
        double projected2HrAsrSeconds = 0.0;

        bool operator==(const Timings&) const = default;
    };

    // "audio_cleanup": result of the voice cleanup.
    struct AudioCleanup {
        std::optional<std::string> cleanWav;
        double snrGainDb = 0.0;
        double noiseFloorAfterDb = 0.0;
        // The recording's time at which the clean track starts; absent from the plans of tools
        // that wrote it from the first sound on, whose offset is not known.
        std::optional<double> cleanWavStartSeconds;

        bool operator==(const AudioCleanup&) const = default;
    };

    // "diarization": speaker spans mapped to cameras.
    struct Diarization {
        std::int64_t speakerCount = 0;   // not used by the studio
        std::int64_t cameraSwitches = 0; // not used by the studio
        std::vector<CameraSwitchSegment> segments;
        // "separation": how clearly the voices of a mixed track came apart; absent per microphone
        // and in plans made before it.
        std::optional<VoiceSeparation> separation;

        bool operator==(const Diarization&) const = default;
    };

    // "transcript": timed words.
    struct Transcript {
        std::optional<std::vector<TranscriptWord>> words;

        bool operator==(const Transcript&) const = default;
    };

    std::int64_t cloudBytesUploaded = 0;
    Media media;
    Timings timings;
    AudioCleanup audioCleanup;
    Diarization diarization;
    std::vector<ViralHookClip> clips;
    std::optional<Transcript> transcript;
    // "faces": where the people sit and which voice is whose; absent in plans made before it.
    std::optional<FacePlan> faces;
    // "sources": the files of an episode recorded as several, the first (the recording itself)
    // at offset 0; "refused_sources": those that could not be lined up. Empty for one file.
    std::vector<EpisodeSource> sources;
    std::vector<RefusedSource> refusedSources;

    bool operator==(const CLIAnalyzePlan&) const = default;
};

} // namespace orvane
