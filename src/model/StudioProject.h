#pragma once

#include "CameraSwitchSegment.h"
#include "EpisodeSource.h"
#include "FacePlan.h"
#include "LocalBenchmarkMetrics.h"
#include "TightenedCut.h"
#include "TranscriptWord.h"
#include "ViralHookClip.h"
#include "VoiceSeparation.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// One analysed episode, held and copied as a plain value.
struct StudioProject {
    std::string title;
    std::optional<std::filesystem::path> sourceURL;
    std::optional<std::filesystem::path> cleanAudioURL;
    double durationSeconds = 0.0;
    std::string resolutionLabel;
    double fps = 30.0;
    std::vector<ViralHookClip> hooks;
    std::vector<CameraSwitchSegment> cameraSegments;
    std::vector<TranscriptWord> words;
    LocalBenchmarkMetrics metrics;
    // The people in the picture, when the analysis found them; without it crops aim by seat.
    std::optional<FacePlan> faces;
    // How clearly the voices of one mixed track came apart; absent per microphone.
    std::optional<VoiceSeparation> voiceSeparation;
    // The stretches of the words the user cut out (episode seconds): every export and the preview
    // leave them out.
    std::vector<SourceRange> deletedWords;
    // The files of an episode recorded as several, each on the episode's clock (the first is the
    // recording itself), and those that could not be lined up. Empty for a one-file episode.
    std::vector<EpisodeSource> sources;
    std::vector<RefusedSource> refusedSources;

    // The built-in 47-second four-camera sample episode.
    static StudioProject livingSample();

    // Not part of the record's contract; convenient for tests and change checks.
    bool operator==(const StudioProject&) const = default;
};

} // namespace orvane
