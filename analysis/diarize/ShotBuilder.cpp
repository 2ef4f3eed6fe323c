#include "ShotBuilder.h"

#include "CameraSwitchSegment.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace orvane::tessaly {

namespace {

// A voice heard for less than this is a "yeah" or a laugh, not a turn; a one-second answer is.
constexpr double kBackchannelSeconds = 0.8;
// Heard between two other voices, or at the very start or end, a voice is not interjecting into
// someone's turn: even a short answer there ("Maybe, it depends." closing the show) is a turn,
// once it is longer than a click or a breath.
constexpr double kAnswerSeconds = 0.5;
constexpr double kCrosstalkSeconds = 1.0;   // talking together for this long cuts to wide
constexpr double kMinShotSeconds = 1.0;
constexpr double kLeadSeconds = 0.1;        // cut a touch before the new speaker's first sound

struct Run {
    int label = kNoSpeech;
    double start = 0.0;
    double end = 0.0;
    double length() const { return end - start; }
};

std::vector<Run> labelRuns(const FrameLabels& labels)
{
    std::vector<Run> runs;
    for (std::size_t f = 0; f < labels.size(); ++f) {
        if (labels[f] == kNoSpeech) continue;
        if (!runs.empty() && runs.back().label == labels[f] && runs.back().end >= frameTime(f) - 1e-9) {
            runs.back().end = frameTime(f + 1);
        } else {
            runs.push_back({labels[f], frameTime(f), frameTime(f + 1)});
        }
    }
    return runs;
}

// Joins neighbouring runs of one label, pauses between them included.
std::vector<Run> joinSameLabel(const std::vector<Run>& runs)
{
    std::vector<Run> joined;
    for (const auto& run : runs) {
        if (!joined.empty() && joined.back().label == run.label) joined.back().end = run.end;
        else joined.push_back(run);
    }
    return joined;
}

// Runs too short to deserve a shot take the label of the run before them (or after, at the start).
// Longest-lived labels are settled first so a brief interjection never splits a turn.
std::vector<Run> absorbShortRuns(std::vector<Run> runs)
{
    auto tooShort = [&runs](std::size_t i) {
        const Run& run = runs[i];
        if (run.label == kCrosstalk) return run.length() < kCrosstalkSeconds;
        const bool inside = i > 0 && i + 1 < runs.size() && runs[i - 1].label == runs[i + 1].label;
        return run.length() < (inside ? kBackchannelSeconds : kAnswerSeconds);
    };
    bool changed = true;
    while (changed && runs.size() > 1) {
        changed = false;
        runs = joinSameLabel(runs);
        // Shortest first, so one blip does not decide the fate of a longer neighbour.
        std::size_t shortest = runs.size();
        for (std::size_t i = 0; i < runs.size(); ++i)
            if (tooShort(i) && (shortest == runs.size() || runs[i].length() < runs[shortest].length())) shortest = i;
        if (shortest == runs.size() || runs.size() == 1) break;
        runs[shortest].label = shortest > 0 ? runs[shortest - 1].label : runs[shortest + 1].label;
        changed = true;
    }
    return joinSameLabel(runs);
}

struct Shot {
    int label = kNoSpeech;
    double start = 0.0;
    double end = 0.0;
};

std::vector<Shot> cutShots(const std::vector<Run>& runs, double durationSeconds)
{
    std::vector<Shot> shots;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        double start = 0.0;
        if (i > 0) {
            const double gapStart = runs[i - 1].end;
            const double gapEnd = runs[i].start;
            start = gapEnd <= gapStart ? gapEnd : std::max(gapStart, gapEnd - kLeadSeconds);
        }
        shots.push_back({runs[i].label, std::clamp(start, 0.0, durationSeconds), durationSeconds});
        if (i > 0) shots[i - 1].end = shots[i].start;
    }
    // Enforce the minimum shot length by giving a too-short shot to its longer neighbour.
    while (shots.size() > 1) {
        auto shortIt = std::find_if(shots.begin(), shots.end(),
                                    [](const Shot& s) { return s.end - s.start < kMinShotSeconds; });
        if (shortIt == shots.end()) break;
        const auto index = static_cast<std::size_t>(shortIt - shots.begin());
        const bool takePrevious = index > 0 &&
            (index + 1 == shots.size() || shots[index - 1].end - shots[index - 1].start >= shots[index + 1].end - shots[index + 1].start);
        if (takePrevious) shots[index - 1].end = shots[index].end;
        else shots[index + 1].start = shots[index].start;
        shots.erase(shortIt);
        // Neighbours that now show the same speaker become one shot.
        for (std::size_t i = 1; i < shots.size();) {
            if (shots[i].label == shots[i - 1].label) {
                shots[i - 1].end = shots[i].end;
                shots.erase(shots.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    return shots;
}

std::string speakerName(int index)
{
    char name[16];
    std::snprintf(name, sizeof name, "SPEAKER_%02d", index);
    return name;
}

std::string speakerLetter(int index)
{
    return index < 26 ? std::string(1, static_cast<char>('A' + index)) : std::to_string(index + 1);
}

} // namespace

Diarization buildShots(const FrameLabels& labels, double durationSeconds, SpeakerOrder order)
{
    const auto runs = absorbShortRuns(labelRuns(labels));
    const auto shots = cutShots(runs, durationSeconds);

    // Speakers are numbered in order of first appearance (or of their labels).
    std::map<int, int> speakerIndex;
    for (const auto& shot : shots)
        if (shot.label >= 0 && !speakerIndex.contains(shot.label)) {
            const int next = static_cast<int>(speakerIndex.size());
            speakerIndex[shot.label] = next;
        }
    if (order == SpeakerOrder::byLabel) {
        int next = 0;
        for (auto& [label, index] : speakerIndex) index = next++;
    }
    const int speakers = static_cast<int>(speakerIndex.size());
    const int cameras = std::clamp(speakers + 1, 1, kMaxShotCameras);
    const int wideCamera = cameras;
    const std::string middleDot = "\u00B7";

    Diarization result;
    result.speakerCount = speakers;
    result.wideCamera = wideCamera;
    for (const auto& shot : shots) {
        Segment segment;
        segment.start = shot.start;
        segment.end = shot.end;
        if (shot.label >= 0) {
            const int speaker = speakerIndex[shot.label];
            segment.speaker = speakerName(speaker);
            segment.camera = speaker + 1 < wideCamera ? speaker + 1 : wideCamera;
            segment.cameraLabel = "CAM " + std::to_string(segment.camera) + " " + middleDot + " " +
                (segment.camera == wideCamera ? std::string("Wide") : "Speaker " + speakerLetter(speaker));
        } else {
            segment.speaker = shot.label == kCrosstalk ? kCrosstalkSpeaker : kSilenceSpeaker;
            segment.camera = wideCamera;
            segment.cameraLabel = "CAM " + std::to_string(wideCamera) + " " + middleDot + " Wide";
        }
        // Speakers beyond the close-up cameras share the wide shot: no cut between them.
        if (!result.segments.empty() && result.segments.back().camera == segment.camera) {
            result.segments.back().end = segment.end;
            continue;
        }
        result.segments.push_back(std::move(segment));
    }
    if (result.segments.empty()) {
        result.segments.push_back({kSilenceSpeaker, 1, "CAM 1 " + middleDot + " Wide", 0.0, durationSeconds, durationSeconds, ""});
    }
    result.segments.front().start = 0.0;
    result.segments.back().end = durationSeconds;
    for (std::size_t i = 1; i < result.segments.size(); ++i)
        if (result.segments[i].camera != result.segments[i - 1].camera) ++result.cameraSwitches;
    for (auto& segment : result.segments) segment.duration = segment.end - segment.start;
    return result;
}

FrameLabels labelsOfShots(const std::vector<Segment>& segments, const std::vector<bool>& speech)
{
    FrameLabels labels(speech.size(), kNoSpeech);
    const std::string speakerPrefix = "SPEAKER_";
    for (const auto& segment : segments) {
        int label = kNoSpeech;
        if (segment.speaker == kCrosstalkSpeaker) label = kCrosstalk;
        else if (segment.speaker.rfind(speakerPrefix, 0) == 0) label = std::stoi(segment.speaker.substr(speakerPrefix.size()));
        if (label == kNoSpeech) continue;
        const FrameRange range = framesBetween(segment.start, segment.end, speech.size());
        for (std::size_t f = range.first; f < range.last; ++f)
            if (speech[f]) labels[f] = label;
    }
    return labels;
}

} // namespace orvane::tessaly
