#include "EpisodeCameras.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace orvane {
namespace {

// Pieces shorter than this (float noise at file edges) are not worth a shot.
constexpr double kShortestPiece = 1e-6;

// A half-open stretch [start, end) in episode seconds.
struct Span {
    double start = 0.0;
    double end = 0.0;
};

Span pictureSpan(const EpisodeSource& source)
{
    // The end maps the duration through the clock, so drift stretches it: offset 2, duration 100
    // and 10 ppm give an end of 102.001.
    return {source.clock.offsetSeconds, source.clock.episodeTime(source.durationSeconds)};
}

} // namespace

std::string speakerShotName(std::string_view speaker)
{
    constexpr std::string_view kPrefix = "SPEAKER_";
    // Needs at least one character after the prefix, so a bare "SPEAKER_" stays as it is.
    if (speaker.starts_with(kPrefix) && speaker.size() > kPrefix.size()) {
        int index = 0;
        for (char c : speaker.substr(kPrefix.size())) {
            if (c < '0' || c > '9') return std::string(speaker);
            index = index * 10 + (c - '0');
            // Any non-digit, or an index past 1000, keeps the name unchanged and keeps the int
            // from overflowing.
            if (index > 1000) return std::string(speaker);
        }
        // "SPEAKER_01" gives 1 and so "Speaker B"; "SPEAKER_30" gives "Speaker 31".
        return index < 26 ? "Speaker " + std::string(1, static_cast<char>('A' + index))
                          : "Speaker " + std::to_string(index + 1);
    }
    return std::string(speaker);
}

std::vector<const EpisodeSource*> cameraFiles(const std::vector<EpisodeSource>& sources)
{
    std::vector<const EpisodeSource*> cameras;
    for (const auto& source : sources)
        if (source.kind == SourceKind::camera) cameras.push_back(&source);
    // A single camera file does not count, so the cameras stay parts of one picture.
    if (cameras.size() < 2) cameras.clear();
    return cameras;
}

bool camerasAreFiles(const std::vector<EpisodeSource>& sources) { return !cameraFiles(sources).empty(); }

const EpisodeSource* cameraFile(const std::vector<EpisodeSource>& sources, std::int64_t camera)
{
    const auto cameras = cameraFiles(sources);
    // Numbers below 1 or past the list give null.
    if (camera < 1 || camera > static_cast<std::int64_t>(cameras.size())) return nullptr;
    return cameras[static_cast<std::size_t>(camera - 1)];
}

bool coversEpisodeTime(const EpisodeSource& source, double episodeSeconds)
{
    const Span span = pictureSpan(source);
    // Half-open: the span's end instant is not covered.
    return episodeSeconds >= span.start && episodeSeconds < span.end;
}

std::string cameraFileLabel(const std::vector<EpisodeSource>& sources, std::int64_t camera)
{
    const EpisodeSource* file = cameraFile(sources, camera);
    // Uses the file name without folder or extension; with no file the label is just "CAM 3".
    const std::string name = file ? std::filesystem::path(file->path).stem().string() : std::string();
    return "CAM " + std::to_string(camera) + (name.empty() ? "" : " \u00B7 " + name);
}

std::vector<CameraSwitchSegment> joinNeighbouringTurns(std::vector<CameraSwitchSegment> segments)
{
    std::vector<CameraSwitchSegment> joined;
    for (auto& segment : segments) {
        if (!joined.empty()) {
            auto& last = joined.back();
            // Only consecutive entries are compared, so the input order decides what joins. A gap
            // up to kShortestPiece still joins.
            if (last.speaker == segment.speaker && last.camera == segment.camera &&
                last.end >= segment.start - kShortestPiece) {
                // The max keeps a later segment that lies inside the last one from shortening it.
                last.end = std::max(last.end, segment.end);
                last.duration = last.end - last.start;
                continue;
            }
        }
        joined.push_back(std::move(segment));
    }
    return joined;
}

std::string cameraShotLabel(std::int64_t camera, const CameraSwitchSegment& segment)
{
    const std::string head = "CAM " + std::to_string(camera) + " \u00B7 ";
    return isNobodysTurn(segment) ? head + "Wide" : head + speakerShotName(segment.speaker);
}

std::vector<CameraSwitchSegment> coverStoppedCameras(std::vector<CameraSwitchSegment> segments,
                                                     const std::vector<EpisodeSource>& sources)
{
    const auto cameras = cameraFiles(sources);
    // When cameras are not files, segments come back as given, not even joined.
    if (cameras.empty()) return segments;
    std::vector<Span> spans;
    for (const auto* camera : cameras) spans.push_back(pictureSpan(*camera));
    const auto count = static_cast<std::int64_t>(spans.size());

    // The camera that shows `t` when `wanted` does not: the first with a picture then, and until
    // when it keeps it (or, with none at all, camera 1 until the next one starts).
    auto stand_in = [&](double t) -> std::pair<std::int64_t, double> {
        // Takes the first camera in order with a picture at t, and returns its 1-based number and
        // the end of its span.
        for (std::int64_t c = 0; c < count; ++c) {
            const Span& span = spans[static_cast<std::size_t>(c)];
            if (t >= span.start && t < span.end) return {c + 1, span.end};
        }
        // With no picture anywhere, camera 1 holds until the earliest later start, or forever if
        // none follows.
        double next = std::numeric_limits<double>::infinity();
        for (const auto& span : spans)
            if (span.start > t) next = std::min(next, span.start);
        return {1, next};
    };

    std::vector<CameraSwitchSegment> covered;
    for (auto& segment : joinNeighbouringTurns(std::move(segments))) {
        // A camera outside the file range passes through untouched.
        if (segment.camera < 1 || segment.camera > count) {
            covered.push_back(std::move(segment));
            continue;
        }
        const Span own = spans[static_cast<std::size_t>(segment.camera - 1)];
        auto emit = [&](double start, double end, std::int64_t camera) {
            // Drops slivers shorter than kShortestPiece.
            if (end - start < kShortestPiece) return;
            CameraSwitchSegment piece = segment;
            piece.start = start;
            piece.end = end;
            piece.duration = end - start;
            if (camera != segment.camera) {
                piece.camera = camera;
                piece.cameraLabel = cameraShotLabel(camera, segment);
            }
            if (!covered.empty() && covered.back().camera == piece.camera && covered.back().speaker == piece.speaker &&
                covered.back().end >= piece.start - kShortestPiece) {
                covered.back().end = piece.end;
                covered.back().duration = covered.back().end - covered.back().start;
                return;
            }
            covered.push_back(std::move(piece));
        };
        double t = segment.start;
        // Stops within kShortestPiece of the end, so float noise does not spin out tiny pieces.
        while (t < segment.end - kShortestPiece) {
            if (t >= own.start && t < own.end) {
                const double until = std::min(segment.end, own.end);
                emit(t, until, segment.camera);
                t = until;
                continue;
            }
            auto [camera, until] = stand_in(t);
            // Back to the chosen camera as soon as it starts again.
            if (own.start > t) until = std::min(until, own.start);
            until = std::min(until, segment.end);
            if (until <= t) until = segment.end;
            emit(t, until, camera);
            t = until;
        }
    }
    return covered;
}

std::vector<CameraSwitchSegment> assignVoiceToCamera(std::vector<CameraSwitchSegment> segments,
                                                     const std::vector<EpisodeSource>& sources,
                                                     std::string_view speaker, std::int64_t camera)
{
    for (auto& segment : segments) {
        if (segment.speaker != speaker) continue;
        // The camera number is not checked here; an out-of-range one passes through coverage
        // unchanged.
        segment.camera = camera;
        segment.cameraLabel = cameraShotLabel(camera, segment);
    }
    return coverStoppedCameras(std::move(segments), sources);
}

} // namespace orvane
