/*
 * Builds a fixed 47-second demonstration project: four highlight clips, five camera turns over
 * four cameras, 49 timed words and set benchmark figures, with no source file, clean audio, faces
 * or voice separation. The word table is a constexpr array that becomes TranscriptWord values only
 * when called, while hooks and segments are built directly. The segment boundaries match word
 * boundaries in the table, so camera turns and transcript line up.
 */
#include "StudioProject.h"

#include <array>

namespace orvane {
namespace {

// A word's text with its start and end in seconds. The text points at a string literal so that the
// table can be constexpr.
struct SampleWord {
    const char* text;
    double start;
    double end;
};

// Each word ends where the next begins; 11.4, 21.8, 33.2 and 41.0 are also segment boundaries.
constexpr std::array<SampleWord, 49> kSampleWords{{
    {"Nobody", 0.0, 0.7},     {"talks", 0.7, 1.3},      {"about", 1.3, 1.9},
    {"the", 1.9, 2.3},        {"hidden", 2.3, 3.3},     {"cost", 3.3, 4.1},
    {"of", 4.1, 4.8},         {"uploading", 4.8, 5.7},  {"4K", 5.7, 6.4},
    {"multi-cam", 6.4, 8.2},  {"to", 8.2, 8.8},         {"cloud", 8.8, 10.0},
    {"clippers.", 10.0, 11.4}, {"Every", 11.4, 12.1},   {"week", 12.1, 12.7},
    {"our", 12.7, 13.3},      {"upload", 13.3, 14.3},   {"sat", 14.3, 15.1},
    {"at", 15.1, 15.7},       {"45%", 15.7, 16.9},      {"for", 16.9, 17.6},
    {"an", 17.6, 18.2},       {"hour", 18.2, 19.3},     {"burning", 19.3, 20.4},
    {"credits.", 20.4, 21.8}, {"Two", 21.8, 22.7},      {"hours", 22.7, 23.8},
    {"cut", 23.8, 24.8},      {"in", 24.8, 25.5},       {"42", 25.5, 26.8},
    {"seconds", 26.8, 28.1},  {"locally", 28.1, 29.6},  {"right", 29.6, 30.6},
    {"on", 30.6, 31.4},       {"your", 31.4, 32.2},     {"Mac.", 32.2, 33.2},
    {"Four", 33.2, 34.2},     {"cameras", 34.2, 35.4},  {"switch", 35.4, 36.5},
    {"cleanly", 36.5, 37.7},  {"without", 37.7, 38.9},  {"plugin", 38.9, 39.9},
    {"freezes.", 39.9, 41.0}, {"Zero", 41.0, 42.0},     {"cloud", 42.0, 43.0},
    {"wait,", 43.0, 44.2},    {"clean", 44.2, 45.2},    {"Final", 45.2, 46.1},
    {"Cut.", 46.1, 47.0},
}};

// Each clip starts and ends on a segment boundary (0.0, 11.4, 21.8, 33.2, 47.0), so a clip spans
// whole camera turns; clip 1 covers the whole 47-second sample.
std::vector<ViralHookClip> sampleHooks()
{
    // The clip constructor computes each duration as end - start, unrounded.
    return {
        ViralHookClip(1, "Why Cloud Tools Lose Margin", 0.0, 47.0, 96,
                      "\u201CNobody talks about the hidden cost of uploading 4K multi-cam\u2026\u201D",
                      "Immediate cost revelation with crisp 4-camera debate cadence.", 5, {1, 2, 3, 4}),
        ViralHookClip(2, "The $29 Plugin Tax", 11.4, 33.2, 92,
                      "\u201CEvery update breaks our multi-cam plugin mid-deadline\u2026\u201D",
                      "High-pain editor story contrasting plugin lock-in with standalone XML.", 4, {2, 1}),
        ViralHookClip(3, "Two Hours Cut in 42 Seconds", 21.8, 47.0, 89,
                      "\u201CWe timed a two-hour episode side-by-side on a Mac\u2026\u201D",
                      "Concrete before/after timing proof that hooks video podcasters immediately.", 3,
                      {1, 3, 4}),
        ViralHookClip(4, "Room Echo to Studio Voice", 33.2, 47.0, 85,
                      "\u201CClean the room floor first so speaker cuts never jitter on laughs\u2026\u201D",
                      "Actionable studio audio takeaway with audible A/B proof.", 3, {3, 4}),
    };
}

// The five turns cover 0 to 47 seconds without gaps, each ending where the next starts. SPEAKER_00
// holds camera 1 twice, and camera 4 closes the sample.
std::vector<CameraSwitchSegment> sampleSegments()
{
    // Durations are given, not computed: 11.4 and 7.8 differ from end - start in the last bits.
    return {
        {"SPEAKER_00", 1, "CAM 1 \u00B7 Host", 0.0, 11.4, 11.4,
         "Nobody talks about the hidden cost of uploading four 4K cameras to cloud clippers."},
        {"SPEAKER_01", 2, "CAM 2 \u00B7 Guest A", 11.4, 21.8, 10.4,
         "Every week our upload sat at 45% for an hour before we could review a single clip."},
        {"SPEAKER_00", 1, "CAM 1 \u00B7 Host", 21.8, 33.2, 11.4,
         "Now we cut a two-hour episode in forty-two seconds right on the Mac."},
        {"SPEAKER_02", 3, "CAM 3 \u00B7 Guest B", 33.2, 41.0, 7.8,
         "All four cameras switch cleanly on the active voice without plugin crashes."},
        {"SPEAKER_03", 4, "CAM 4 \u00B7 WIDE", 41.0, 47.0, 6.0,
         "Zero cloud wait, clean voice audio, ready for Final Cut and Premiere."},
    };
}

// Copies the table in order, reserving its 49 places first so the vector allocates once.
std::vector<TranscriptWord> sampleWords()
{
    std::vector<TranscriptWord> words;
    words.reserve(kSampleWords.size());
    // Each entry gives text, start and end in TranscriptWord's member order.
    for (const SampleWord& word : kSampleWords) words.push_back({word.text, word.start, word.end});
    return words;
}

} // namespace

// Designated initializers must follow member order, so a new StudioProject member has to be added
// in its place here. Members not named, such as sources and refusedSources, keep their defaults.
StudioProject StudioProject::livingSample()
{
    return {
        .title = "Ep. 48: Indie Studio Economics",
        .sourceURL = std::nullopt,
        .cleanAudioURL = std::nullopt,
        .durationSeconds = 47.0,
        .resolutionLabel = "4K \u00B7 4-Cam",
        .fps = 30.0,
        .hooks = sampleHooks(),
        .cameraSegments = sampleSegments(),
        .words = sampleWords(),
        .metrics = {.cloudBytesUploaded = 0,
                    .asrRTFx = 172.1,
                    .projected2HrAsrSeconds = 41.8,
                    .sortformerChunkMs = 27.6,
                    .dfn3SnrGainDb = 12.0,
                    .noiseFloorAfterDb = -69.4,
                    .videoToolboxFps = 468.0,
                    .siliconLabel = "Apple Silicon"},
        .faces = std::nullopt,
        .voiceSeparation = std::nullopt,
    };
}

} // namespace orvane
