#include "FaceTracking.h"

#include <algorithm>
#include <cmath>

namespace orvane::tessaly {

namespace {

// A face moves at most this many face heights from where it was last seen, plus as much again
// per second it was not seen (someone leaning back or shifting in the chair).
constexpr double kGateFaces = 0.7;
constexpr double kGatePerSecond = 0.7;
constexpr double kGateMaxFaces = 2.5;
constexpr double kMaxSizeRatio = 1.7;
// A track unseen this long is over (later detections there may still join it).
constexpr double kMaxMissSeconds = 4.0;
// Kept only when seen on this share of the frames it spans and at least this often.
constexpr double kMinSeenShare = 0.3;
constexpr std::size_t kMinDetections = 4;

bool sizesAgree(const FacePosition& a, const FacePosition& b)
{
    const double ratio = std::max(a.size, b.size) / std::max(1e-6, std::min(a.size, b.size));
    return ratio <= kMaxSizeRatio;
}

double gate(double missedSeconds)
{
    return std::min(kGateMaxFaces, kGateFaces + kGatePerSecond * std::max(0.0, missedSeconds));
}

struct Candidate {
    double distance;
    std::size_t track;
    std::size_t face;
};

// The box jitters by a few pixels from one detection to the next; the median of three steadies it.
void steady(std::vector<FacePosition>& positions)
{
    if (positions.size() < 3) return;
    const auto original = positions;
    auto median = [](double a, double b, double c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); };
    for (std::size_t i = 1; i + 1 < original.size(); ++i) {
        positions[i].x = median(original[i - 1].x, original[i].x, original[i + 1].x);
        positions[i].y = median(original[i - 1].y, original[i].y, original[i + 1].y);
        positions[i].size = median(original[i - 1].size, original[i].size, original[i + 1].size);
    }
}

} // namespace

double faceDistance(const FacePosition& a, const FacePosition& b, double aspect)
{
    const double dx = (a.x - b.x) * aspect;
    const double dy = a.y - b.y;
    return std::hypot(dx, dy) / std::max(1e-6, std::max(a.size, b.size));
}

std::vector<FaceTrack> linkFaceTracks(const std::vector<SampledFaces>& frames, double aspect)
{
    std::vector<FaceTrack> tracks;
    std::vector<std::size_t> firstFrame;
    std::vector<std::size_t> lastFrame;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const auto& frame = frames[f];
        // Seen on the frame before is no miss at all.
        const double step = f > 0 ? frame.t - frames[f - 1].t : 0.0;
        std::vector<Candidate> candidates;
        for (std::size_t k = 0; k < tracks.size(); ++k) {
            const FacePosition& last = tracks[k].positions.back();
            const double missed = frame.t - last.t;
            if (missed > kMaxMissSeconds) continue;
            for (std::size_t i = 0; i < frame.faces.size(); ++i) {
                const double distance = faceDistance(last, frame.faces[i], aspect);
                if (distance <= gate(missed - step) && sizesAgree(last, frame.faces[i]))
                    candidates.push_back({distance, k, i});
            }
        }
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        std::vector<bool> trackTaken(tracks.size(), false);
        std::vector<bool> faceTaken(frame.faces.size(), false);
        for (const auto& c : candidates) {
            if (trackTaken[c.track] || faceTaken[c.face]) continue;
            trackTaken[c.track] = faceTaken[c.face] = true;
            FacePosition position = frame.faces[c.face];
            position.t = frame.t;
            tracks[c.track].positions.push_back(position);
            lastFrame[c.track] = f;
        }
        for (std::size_t i = 0; i < frame.faces.size(); ++i) {
            if (faceTaken[i]) continue;
            FacePosition position = frame.faces[i];
            position.t = frame.t;
            tracks.push_back({0, {position}});
            firstFrame.push_back(f);
            lastFrame.push_back(f);
        }
    }

    // The detector's mistakes come and go; a face stays.
    std::vector<FaceTrack> kept;
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        const double spanned = static_cast<double>(lastFrame[k] - firstFrame[k] + 1);
        const auto seen = tracks[k].positions.size();
        if (seen >= kMinDetections && static_cast<double>(seen) / spanned >= kMinSeenShare) kept.push_back(std::move(tracks[k]));
    }

    // Someone who looked away for long comes back where they sat: a later track that starts near
    // where an earlier one ended, without overlapping it in time, is the same person.
    for (std::size_t a = 0; a < kept.size(); ++a) {
        for (std::size_t b = a + 1; b < kept.size();) {
            const auto& end = kept[a].positions.back();
            const auto& start = kept[b].positions.front();
            if (start.t > end.t && faceDistance(end, start, aspect) <= kGateFaces && sizesAgree(end, start)) {
                kept[a].positions.insert(kept[a].positions.end(), kept[b].positions.begin(), kept[b].positions.end());
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(b));
                b = a + 1; // the joined track now ends elsewhere in time
            } else {
                ++b;
            }
        }
    }
    std::sort(kept.begin(), kept.end(), [](const FaceTrack& a, const FaceTrack& b) {
        return a.positions.front().t < b.positions.front().t ||
            (a.positions.front().t == b.positions.front().t && a.positions.front().x < b.positions.front().x);
    });
    int id = 0;
    for (auto& track : kept) {
        track.id = ++id;
        steady(track.positions);
    }
    return kept;
}

bool trackPositionAt(const FaceTrack& track, double t, double reach, FacePosition& position)
{
    const auto& p = track.positions;
    if (p.empty() || t < p.front().t - reach || t > p.back().t + reach) return false;
    const auto next = std::lower_bound(p.begin(), p.end(), t, [](const FacePosition& q, double time) { return q.t < time; });
    if (next == p.begin()) position = p.front();
    else if (next == p.end()) position = p.back();
    else {
        const auto& a = *(next - 1);
        const auto& b = *next;
        if (b.t - a.t > 2.0 * reach && t - a.t > reach && b.t - t > reach) return false;
        const double w = b.t - a.t > 0 ? (t - a.t) / (b.t - a.t) : 0.0;
        position = {t, a.x + w * (b.x - a.x), a.y + w * (b.y - a.y), a.size + w * (b.size - a.size)};
    }
    position.t = t;
    return true;
}

} // namespace orvane::tessaly
