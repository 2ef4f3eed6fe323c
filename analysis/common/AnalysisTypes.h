#pragma once

#include "CameraSwitchSegment.h"
#include "EpisodeSource.h"
#include "TranscriptWord.h"
#include "ViralHookClip.h"
#include "VoiceSeparation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane::tessaly {

// Analysis works on 16 kHz mono audio cut into 10 ms frames.
constexpr int kAnalysisRate = 16000;
constexpr int kFrameSamples = 160;
constexpr double kFrameSeconds = 0.01;

inline double frameTime(std::size_t frame) { return static_cast<double>(frame) * kFrameSeconds; }

// The frames [first, last) a stretch of the recording covers, each end at the nearest frame edge
// and kept within `frames`.
struct FrameRange {
    std::size_t first = 0;
    std::size_t last = 0;
};
inline FrameRange framesBetween(double start, double end, std::size_t frames)
{
    const auto edge = [frames](double t) {
        return std::min(frames, static_cast<std::size_t>(std::max(0.0, std::round(t / kFrameSeconds))));
    };
    return {edge(start), edge(end)};
}

struct MediaFacts {
    std::string path;
    double durationSeconds = 0.0;
    std::int64_t width = 0;  // as displayed, after the picture's rotation
    std::int64_t height = 0;
    double fps = 0.0;
};

struct DecodedAudio {
    MediaFacts media;
    // What the file's index claims when less than that could be decoded (a recording cut short);
    // 0 when the file holds what it claims.
    double claimedDurationSeconds = 0.0;
    std::vector<float> mix;                        // all tracks summed, 16 kHz
    std::vector<std::vector<float>> trackLevelsDb; // per microphone track, one level per 10 ms frame
};

struct CleanupResult {
    std::string cleanWavPath; // absolute
    double snrGainDb = 0.0;         // measured on the written track against the source
    double noiseFloorAfterDb = 0.0; // of the written track
    double sourceLufs = -70.0;      // integrated loudness of the source mix
    double loudnessLufs = -70.0;    // of the written track
    double truePeakDb = -100.0;     // of the written track
    double gainDb = 0.0;            // applied to reach the podcast loudness; 0 when the source is silent
};

// The tool speaks in the studio's own records.
using Word = TranscriptWord;
using Segment = CameraSwitchSegment; // one camera shot: the speaker it follows and the camera on them
using Clip = ViralHookClip;
using orvane::EpisodeSource;
using orvane::RefusedSource;
using orvane::SourceClock;
using orvane::SourceKind;

struct Diarization {
    int speakerCount = 0;
    int cameraSwitches = 0;
    std::vector<Segment> segments;
    double medianChunkMs = 0.0;
    bool perMicrophone = false; // loudest microphone track rather than voice clustering
    std::size_t tracks = 0;     // microphone tracks in the recording
    std::size_t voiceless = 0;  // of them silent or hum only, left out
    int wideCamera = 1;         // the camera of the wide shot
    std::optional<VoiceSeparation> separation; // one mixed track: how clearly its voices came apart
};

// Where one face is on a sampled frame: its box centre as fractions of the displayed picture's
// width and height, and the box height as a fraction of the picture height.
struct FacePosition {
    double t = 0.0; // recording time, seconds
    double x = 0.0;
    double y = 0.0;
    double size = 0.0;
};

// One person's face over time.
struct FaceTrack {
    int id = 0;
    std::vector<FacePosition> positions;
};

// The face that moves while a voice speaks; track 0 when the picture gives no clear answer.
struct VoiceFace {
    std::string speaker;
    int track = 0;
    double score = 0.0;
};

struct FaceFindings {
    int wideCamera = 1;
    std::vector<FaceTrack> tracks;
    std::vector<VoiceFace> voices;
};

struct Transcript {
    std::vector<Word> words;
    double asrRtfx = 0.0;
};

struct Plan {
    MediaFacts media;
    CleanupResult cleanup;
    Diarization diarization;
    Transcript transcript;
    std::vector<Clip> clips;
    std::optional<FaceFindings> faces; // only for inputs with a picture
    std::vector<EpisodeSource> sources; // only for an episode of several files, the first included
    std::vector<RefusedSource> refusedSources;
};

} // namespace orvane::tessaly
