/*
 * Matches voices to faces. Speaker segments become per-voice flags over the speech frames, and
 * each mouth-motion sample goes to the face track seen nearest to where it was taken. Each track's
 * motion is then correlated with each voice's activity at the track's sample times. The scores
 * feed a greedy one-to-one pairing, so a voice and a track are only paired once stronger pairings
 * are settled. Tracks are identified in the result by their ids, not their positions in the list.
 */
#include "VoiceMatching.h"

#include "FaceTracking.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace orvane::tessaly {

namespace {

// Under this correlation a face's movement says too little about a voice.
constexpr double kMinScore = 0.15;
// A pairing needs the face seen while the voice speaks and while it is quiet, this long each.
constexpr double kMinSeenSeconds = 2.0;
// A motion sample belongs to the track seen within this many face heights of where it was taken.
constexpr double kSameFaceDistance = 0.5;
// A voice's activity at a sample is read over this much time either side (the frame differences
// span about that long).
constexpr double kActivityHalfWindow = 0.05;

// The share of flagged frames in the window of kActivityHalfWindow either side of t. Floor and
// ceil widen the window to whole frames at both ends. The loop clips the window to the recording,
// and a window wholly outside it reads 0.
double activityAround(const std::vector<bool>& frames, double t)
{
    const auto first = static_cast<std::ptrdiff_t>(std::floor((t - kActivityHalfWindow) / kFrameSeconds));
    const auto last = static_cast<std::ptrdiff_t>(std::ceil((t + kActivityHalfWindow) / kFrameSeconds));
    double on = 0.0;
    double count = 0.0;
    for (auto f = std::max<std::ptrdiff_t>(0, first); f <= last && f < static_cast<std::ptrdiff_t>(frames.size()); ++f) {
        on += frames[static_cast<std::size_t>(f)] ? 1.0 : 0.0;
        count += 1.0;
    }
    return count > 0 ? on / count : 0.0;
}

// Pearson correlation of two equally long series. Fewer than three samples, or a series that never
// changes, gives 0, so a still mouth or a voice that is always on or always off scores no match.
double correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    const double n = static_cast<double>(a.size());
    if (n < 3) return 0.0;
    double meanA = 0.0, meanB = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        meanA += a[i];
        meanB += b[i];
    }
    meanA /= n;
    meanB /= n;
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

} // namespace

// Only speakers whose name starts with "SPEAKER_" get a voice. Inside a voice's segments each
// frame copies the overall speech flag, and everywhere else it stays false. Because the speakers
// are kept in a std::map, voices come out sorted by speaker name rather than in segment order.
std::vector<VoiceActivity> voiceActivity(const std::vector<Segment>& segments, const std::vector<bool>& speech)
{
    std::map<std::string, std::vector<bool>> bySpeaker;
    for (const auto& segment : segments) {
        // rfind from position 0 is a prefix test.
        if (segment.speaker.rfind("SPEAKER_", 0) != 0) continue;
        auto& frames = bySpeaker.try_emplace(segment.speaker, speech.size(), false).first->second;
        const FrameRange range = framesBetween(segment.start, segment.end, speech.size());
        for (std::size_t f = range.first; f < range.last; ++f) frames[f] = speech[f];
    }
    std::vector<VoiceActivity> voices;
    for (auto& [speaker, frames] : bySpeaker) voices.push_back({speaker, std::move(frames)});
    return voices;
}

// A track competes for a sample only if trackPositionAt places it within one second of the
// sample's time. A sample goes to a track only if that track is strictly closer than
// kSameFaceDistance. With the strict comparison, a tie keeps the earlier track. A sample near no
// track is dropped.
std::vector<std::vector<MouthMotion>> motionOfTracks(const std::vector<FaceTrack>& tracks,
                                                     const std::vector<MouthMotion>& motion, double aspect)
{
    std::vector<std::vector<MouthMotion>> perTrack(tracks.size());
    for (const auto& sample : motion) {
        double nearest = kSameFaceDistance;
        std::size_t owner = tracks.size();
        for (std::size_t k = 0; k < tracks.size(); ++k) {
            FacePosition at;
            if (!trackPositionAt(tracks[k], sample.where.t, 1.0, at)) continue;
            const double distance = faceDistance(at, sample.where, aspect);
            if (distance < nearest) {
                nearest = distance;
                owner = k;
            }
        }
        if (owner < tracks.size()) perTrack[owner].push_back(sample);
    }
    return perTrack;
}

std::vector<VoiceFace> matchVoicesToFaces(const std::vector<FaceTrack>& tracks, const std::vector<MouthMotion>& motion,
                                          const std::vector<VoiceActivity>& voices, double aspect)
{
    const auto perTrack = motionOfTracks(tracks, motion, aspect);

    // score[v][k]: how the track's mouth follows the voice.
    std::vector<std::vector<double>> score(voices.size(), std::vector<double>(tracks.size(), 0.0));
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        const auto& samples = perTrack[k];
        // Three samples is the least correlation() accepts, and it also keeps the spacing below
        // from dividing by zero.
        if (samples.size() < 3) continue;
        // The mean spacing of the samples. For example, 11 samples over 5 s are 0.5 s apart.
        const double sampleSeconds = (samples.back().where.t - samples.front().where.t) / static_cast<double>(samples.size() - 1);
        std::vector<double> moves;
        for (const auto& s : samples) moves.push_back(s.motion);
        for (std::size_t v = 0; v < voices.size(); ++v) {
            std::vector<double> active;
            double speaking = 0.0;
            for (const auto& s : samples) {
                active.push_back(activityAround(voices[v].frames, s.where.t));
                speaking += active.back();
            }
            // speaking sums fractional activity, so it is a weighted count of samples. For
            // example, 100 samples 0.5 s apart with speaking 30 give 15 s speaking and 35 s quiet,
            // and both clear kMinSeenSeconds.
            const double quiet = static_cast<double>(samples.size()) - speaking;
            if (speaking * sampleSeconds < kMinSeenSeconds || quiet * sampleSeconds < kMinSeenSeconds) continue;
            score[v][k] = correlation(moves, active);
        }
    }

    std::vector<VoiceFace> result;
    for (const auto& voice : voices) result.push_back({voice.speaker, 0, 0.0});
    // One to one, the strongest pairing first.
    std::vector<bool> voiceDone(voices.size(), false);
    std::vector<bool> trackTaken(tracks.size(), false);
    // Each pass takes the highest score among free voices and free tracks that reaches kMinScore.
    // Because the test is >=, the last of equal scores in scan order wins. The loop ends when no
    // free pair reaches the threshold.
    while (true) {
        double best = kMinScore;
        std::size_t bestVoice = voices.size();
        std::size_t bestTrack = tracks.size();
        for (std::size_t v = 0; v < voices.size(); ++v)
            for (std::size_t k = 0; k < tracks.size(); ++k)
                if (!voiceDone[v] && !trackTaken[k] && score[v][k] >= best) {
                    best = score[v][k];
                    bestVoice = v;
                    bestTrack = k;
                }
        if (bestVoice == voices.size()) break;
        voiceDone[bestVoice] = trackTaken[bestTrack] = true;
        result[bestVoice].track = tracks[bestTrack].id;
        result[bestVoice].score = best;
    }
    // A voice left without a face shows how near the nearest free face came.
    for (std::size_t v = 0; v < voices.size(); ++v)
        for (std::size_t k = 0; k < tracks.size(); ++k)
            if (!voiceDone[v] && !trackTaken[k]) result[v].score = std::max(result[v].score, score[v][k]);
    return result;
}

} // namespace orvane::tessaly
