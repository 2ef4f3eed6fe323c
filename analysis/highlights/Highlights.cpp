/*
 * Finds the best short clips in an episode from its words, speaker segments and per-frame sound
 * measures. Sums is built once from the inputs and turned into prefix sums, so any window can be
 * measured in constant time. cutPoints collects the places a clip may start or end, and
 * findHighlights turns every pair of them that is 15 to 60 s apart and mostly speech into a
 * Candidate. score turns each candidate's features into weighted standing against all the other
 * candidates. The best candidates that do not overlap are then chosen and passed to describe,
 * which adds the title, hook, reason and camera cuts.
 */
#include "Highlights.h"

#include "ClipText.h"
#include "SpeechActivity.h"
#include "WordLists.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvane::tessaly {

namespace {

constexpr double kMinClipSeconds = 15.0;
constexpr double kMaxClipSeconds = 60.0;
constexpr double kIdealClipSeconds = 35.0;
constexpr std::size_t kPauseFrames = 30;         // a 300 ms silence is a place to cut
// A cut point closer than this to the previous kept one is dropped, which also removes duplicates.
constexpr double kBoundaryMergeSeconds = 0.5;
constexpr double kSentencePauseSeconds = 0.3;    // a gap between words that ends a sentence
constexpr double kAnswerWithinSeconds = 6.0;     // a question answered by someone else this soon
// At most this many of the strongest features are named in a clip's reason.
constexpr std::size_t kReasonFeatures = 3;
constexpr double kMinSpeechShare = 0.3;          // a window mostly of silence is no highlight
constexpr double kSplitSeconds = 20.0;           // spacing of extra cuts in long talk without pauses

// These values index Features, kWeights and kFeatureNames, so all three must list the features in
// the same order.
enum Feature : std::size_t { kDensity, kEnergy, kPitch, kExchanges, kQuestions, kNumbers, kStrong, kFeatureCount };
// score divides by the sum of these weights, 4.9, so reordering or adding weights changes every
// clip's scale.
constexpr std::array<double, kFeatureCount> kWeights = {1.0, 0.6, 0.6, 0.8, 0.8, 0.5, 0.6};
constexpr std::array<const char*, kFeatureCount> kFeatureNames = {
    "dense, fast-moving speech", "lively vocal energy", "expressive pitch", "quick exchanges between speakers",
    "a question and its answer", "concrete numbers", "strong words"};

using Features = std::array<double, kFeatureCount>;

// Prefix sums over frames and words so each candidate window is measured in constant time.
struct Sums {
    // Each frame array holds frames + 1 entries, so x[b] - x[a] totals frames a to b-1. Level is
    // summed only over speech frames. Pitch adds 0 for unvoiced frames, so only the voiced count
    // needs a filter.
    std::vector<double> speech, level, levelSquared, voiced, pitch, pitchSquared;
    // wordStarts feeds lower_bound in measure, so words must arrive in start order.
    std::vector<double> wordStarts, numbers, strong, questions;

    explicit Sums(const HighlightInputs& in)
    {
        const std::size_t frames = in.speech.size();
        for (auto* v : {&speech, &level, &levelSquared, &voiced, &pitch, &pitchSquared}) v->assign(frames + 1, 0.0);
        for (std::size_t f = 0; f < frames; ++f) {
            const bool isSpeech = in.speech[f];
            // Level and pitch arrays shorter than the speech flags read as 0 for the missing
            // frames.
            const double db = f < in.levelsDb.size() ? in.levelsDb[f] : 0.0;
            const double semitones = f < in.pitch.size() ? in.pitch[f] : 0.0;
            speech[f + 1] = speech[f] + (isSpeech ? 1 : 0);
            level[f + 1] = level[f] + (isSpeech ? db : 0);
            levelSquared[f + 1] = levelSquared[f] + (isSpeech ? db * db : 0);
            voiced[f + 1] = voiced[f] + (semitones > 0 ? 1 : 0);
            pitch[f + 1] = pitch[f] + semitones;
            pitchSquared[f + 1] = pitchSquared[f] + semitones * semitones;
        }
        const std::size_t n = in.words.size();
        for (auto* v : {&numbers, &strong, &questions}) v->assign(n + 1, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string word = normalisedWord(in.words[i].text);
            wordStarts.push_back(in.words[i].start);
            // A word opens a sentence if it is the first word, or if at least 0.3 s passed since
            // the previous word ended.
            const bool opensSentence = i == 0 || in.words[i].start - in.words[i - 1].end >= kSentencePauseSeconds;
            numbers[i + 1] = numbers[i] + (isNumberWord(word) ? 1 : 0);
            strong[i + 1] = strong[i] + (isStrongWord(word) ? 1 : 0);
            // A question is counted only at a sentence-opening question word that another speaker
            // answers within 6 s. describe reads the same step (questions[i+1] > questions[i]) to
            // mark these words.
            questions[i + 1] = questions[i] + (opensSentence && isQuestionOpener(word) && answeredSoon(in, in.words[i].start) ? 1 : 0);
        }
    }

    // Scans every segment boundary, which costs time in proportion to the segment count for each
    // question word. For example, asked at 10.0 s with a speaker change at 14.5 s gives true, but
    // a change only at 16.5 s (6.5 s later) gives false.
    static bool answeredSoon(const HighlightInputs& in, double askedAt)
    {
        for (std::size_t s = 1; s < in.segments.size(); ++s) {
            const double change = in.segments[s].start;
            if (change > askedAt && change - askedAt <= kAnswerWithinSeconds && in.segments[s].speaker != in.segments[s - 1].speaker)
                return true;
        }
        return false;
    }
};

// Population standard deviation from a count, a sum and a sum of squares. For example, count 4,
// sum 8 and squares 20 give mean 2 and sqrt(5 - 4) = 1. Fewer than two samples give 0, and the max
// guards against a slightly negative value from rounding.
double spread(double count, double sum, double squares)
{
    if (count < 2) return 0.0;
    const double mean = sum / count;
    return std::sqrt(std::max(0.0, squares / count - mean * mean));
}

std::size_t frameAt(double seconds, std::size_t frames)
{
    // The frame whose start is at or before `seconds`, clamped to 0..frames so it can index the
    // frames + 1 prefix sums.
    return std::min(frames, static_cast<std::size_t>(std::max(0.0, seconds / kFrameSeconds)));
}

// `features` holds the raw measures. `contributions` holds each feature's weighted z-score, and
// `raw` is their sum plus the length penalty.
struct Candidate {
    double start = 0.0;
    double end = 0.0;
    Features features{};
    double raw = 0.0;
    Features contributions{};
};

// A cut inside a word moves to that word's start, so no clip begins or ends mid-word.
double outsideWords(double point, const std::vector<Word>& words)
{
    // upper_bound finds the first word starting after the point, so its predecessor is the last
    // word starting at or before it. For example, a point at 12.2 inside a word spanning 12.0 to
    // 12.4 moves to 12.0. A point before every word stays as it is.
    const auto next = std::upper_bound(words.begin(), words.end(), point, [](double t, const Word& w) { return t < w.start; });
    if (next == words.begin()) return point;
    const Word& word = *std::prev(next);
    return point < word.end ? word.start : point;
}

// The pause between words nearest to `target`, for cutting long talk that has no real pause.
double nearestWordGap(double target, const std::vector<Word>& words)
{
    double best = target;
    double bestDistance = 1e300;
    for (std::size_t i = 1; i < words.size(); ++i) {
        // The midpoint of the silence between two consecutive words, where cutting splits no word.
        const double gap = 0.5 * (words[i - 1].end + words[i].start);
        if (std::abs(gap - target) < bestDistance) {
            best = gap;
            bestDistance = std::abs(gap - target);
        }
    }
    // A word gap more than 10 s from the target is not used, so with no nearby gap the cut falls
    // exactly at the target.
    return bestDistance < kSplitSeconds / 2 ? best : target;
}

std::vector<double> cutPoints(const HighlightInputs& in)
{
    // The recording's start and end are always cut points, so the whole recording can be covered.
    std::vector<double> points = {0.0, in.durationSeconds};
    for (const auto& segment : in.segments) points.push_back(segment.start);
    const auto runs = speechRuns(in.speech);
    for (std::size_t r = 1; r < runs.size(); ++r)
        if (runs[r].begin - runs[r - 1].end >= kPauseFrames) points.push_back(0.5 * (frameTime(runs[r - 1].end) + frameTime(runs[r].begin)));
    // The clamp keeps a point moved to a word's start inside 0..duration.
    for (double& p : points) p = std::clamp(outsideWords(p, in.words), 0.0, in.durationSeconds);
    std::sort(points.begin(), points.end());
    // Stretches longer than a clip without any cut get cuts between words, or no window could
    // cover them.
    std::vector<double> filled;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0 && points[i] - points[i - 1] > kMaxClipSeconds) {
            // For example, a 70 s stretch without a cut gives ceil(70 / 20) = 4 pieces. Targets at
            // 17.5, 35 and 52.5 s past its start are then each moved to the nearest word gap.
            const int pieces = static_cast<int>(std::ceil((points[i] - points[i - 1]) / kSplitSeconds));
            for (int k = 1; k < pieces; ++k)
                filled.push_back(nearestWordGap(points[i - 1] + (points[i] - points[i - 1]) * k / pieces, in.words));
        }
        filled.push_back(points[i]);
    }
    // Re-sorted because a moved split target can land past the next original point.
    std::sort(filled.begin(), filled.end());
    std::vector<double> merged;
    // Points are kept in ascending order, and each must be at least 0.5 s after the last kept
    // point.
    for (double p : filled)
        if (merged.empty() || p - merged.back() >= kBoundaryMergeSeconds) merged.push_back(p);
    return merged;
}

double speechShare(const HighlightInputs& in, const Sums& sums, double start, double end)
{
    const std::size_t a = frameAt(start, in.speech.size());
    const std::size_t b = frameAt(end, in.speech.size());
    // The share of frames in the window flagged as speech, or 0 when the window covers no whole
    // frame.
    return b > a ? (sums.speech[b] - sums.speech[a]) / static_cast<double>(b - a) : 0.0;
}

Features measure(const HighlightInputs& in, const Sums& sums, double start, double end)
{
    const std::size_t frames = in.speech.size();
    const std::size_t a = frameAt(start, frames);
    const std::size_t b = frameAt(end, frames);
    // [first, last) are the indices of the words starting inside [start, end). These indices
    // select the per-word prefix sums below.
    const auto first = static_cast<std::size_t>(std::lower_bound(sums.wordStarts.begin(), sums.wordStarts.end(), start) - sums.wordStarts.begin());
    const auto last = static_cast<std::size_t>(std::lower_bound(sums.wordStarts.begin(), sums.wordStarts.end(), end) - sums.wordStarts.begin());
    const double minutes = (end - start) / 60.0;
    const double speechFrames = sums.speech[b] - sums.speech[a];
    const double speechShare = b > a ? speechFrames / static_cast<double>(b - a) : 0.0;

    int exchanges = 0;
    for (std::size_t s = 1; s < in.segments.size(); ++s)
        if (in.segments[s].start > start && in.segments[s].start < end) ++exchanges;

    Features f{};
    // Half of the value is speech share, and half is words per second divided by 3, so 3 words/s
    // counts as 1. For example, 30 s with 90 % speech and 75 words gives 0.45 + 0.5 * 2.5 / 3 ≈
    // 0.87. The max keeps windows under 1 s from inflating the rate.
    f[kDensity] = 0.5 * speechShare + 0.5 * static_cast<double>(last - first) / std::max(1.0, end - start) / 3.0;
    // Energy is how widely the level in dB varies across speech frames only, not how loud they
    // are.
    f[kEnergy] = spread(speechFrames, sums.level[b] - sums.level[a], sums.levelSquared[b] - sums.levelSquared[a]);
    f[kPitch] = spread(sums.voiced[b] - sums.voiced[a], sums.pitch[b] - sums.pitch[a], sums.pitchSquared[b] - sums.pitchSquared[a]);
    f[kExchanges] = exchanges / minutes;
    // Questions are a plain count. Exchanges, numbers and strong words are rates per minute.
    f[kQuestions] = sums.questions[last] - sums.questions[first];
    f[kNumbers] = (sums.numbers[last] - sums.numbers[first]) / minutes;
    f[kStrong] = (sums.strong[last] - sums.strong[first]) / minutes;
    return f;
}

// Each feature counts by how far it stands above the episode's other windows.
void score(std::vector<Candidate>& candidates)
{
    double weightTotal = 0.0;
    for (double w : kWeights) weightTotal += w;
    // Each feature becomes a z-score against all candidates, times its weight over the weight
    // total. A feature with no spread, as with a single candidate, contributes 0 instead of
    // dividing by zero. Callers must pass at least one candidate.
    for (std::size_t k = 0; k < kFeatureCount; ++k) {
        double sum = 0.0;
        double squares = 0.0;
        for (const auto& c : candidates) {
            sum += c.features[k];
            squares += c.features[k] * c.features[k];
        }
        const double n = static_cast<double>(candidates.size());
        const double mean = sum / n;
        const double deviation = std::sqrt(std::max(0.0, squares / n - mean * mean));
        for (auto& c : candidates)
            c.contributions[k] = deviation > 1e-9 ? kWeights[k] * (c.features[k] - mean) / deviation / weightTotal : 0.0;
    }
    for (auto& c : candidates) {
        // The length penalty grows with distance from 35 s. A 60 s clip loses 0.15, and a 15 s
        // clip loses 0.15 * 20 / 25 = 0.12.
        c.raw = -0.15 * std::abs(c.end - c.start - kIdealClipSeconds) / (kMaxClipSeconds - kIdealClipSeconds);
        for (double part : c.contributions) c.raw += part;
    }
}

Clip describe(const Candidate& candidate, const HighlightInputs& in, const Sums& sums,
              const std::map<std::string, double>& rarity, std::int64_t rank)
{
    Clip clip;
    clip.start = candidate.start;
    clip.end = candidate.end;
    clip.duration = candidate.end - candidate.start;
    clip.cameraCuts = 0;
    // A logistic curve maps raw to 0..100. Raw 0 gives 50, and raw 0.4 gives 100 / (1 + e^-1) ≈
    // 73.
    clip.score = std::clamp<std::int64_t>(std::llround(100.0 / (1.0 + std::exp(-2.5 * candidate.raw))), 0, 100);

    std::vector<Word> clipWords;
    std::vector<bool> opensAnsweredQuestion;
    // Words are taken by start time, so a word starting just before the cut is left out.
    // opensAnsweredQuestion stays parallel to clipWords, as clipTitle requires.
    for (std::size_t i = 0; i < in.words.size(); ++i)
        if (in.words[i].start >= candidate.start && in.words[i].start < candidate.end) {
            clipWords.push_back(in.words[i]);
            opensAnsweredQuestion.push_back(sums.questions[i + 1] > sums.questions[i]);
        }
    clip.title = clipTitle(clipWords, opensAnsweredQuestion, rarity, rank);
    clip.hook = clipHook(clipWords);

    std::array<std::size_t, kFeatureCount> order{};
    for (std::size_t k = 0; k < kFeatureCount; ++k) order[k] = k;
    // Features are sorted by contribution, largest first. Only those among the top three that beat
    // the episode average and are nonzero are named, so a reason can name none.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return candidate.contributions[a] > candidate.contributions[b]; });
    std::vector<std::string> reasons;
    for (std::size_t i = 0; i < kReasonFeatures; ++i)
        if (candidate.contributions[order[i]] > 0 && candidate.features[order[i]] > 0) reasons.push_back(kFeatureNames[order[i]]);
    clip.reason = clipReason(reasons);

    // Segments overlapping the window are walked in order, and each change of camera between
    // consecutive ones counts as one cut.
    const Segment* previous = nullptr;
    for (const auto& segment : in.segments) {
        if (segment.end <= candidate.start || segment.start >= candidate.end) continue;
        if (previous && previous->camera != segment.camera) ++clip.cameraCuts;
        if (std::find(clip.speakers.begin(), clip.speakers.end(), segment.camera) == clip.speakers.end())
            clip.speakers.push_back(segment.camera);
        previous = &segment;
    }
    return clip;
}

} // namespace

std::vector<Clip> findHighlights(const HighlightInputs& in, int count)
{
    // A nonpositive count or duration gives no clips without any work.
    if (count <= 0 || in.durationSeconds <= 0) return {};
    const Sums sums(in);
    const auto points = cutPoints(in);
    std::vector<Candidate> candidates;
    auto consider = [&](double start, double end) {
        // A window under 30 % speech is dropped before it is measured or scored.
        if (speechShare(in, sums, start, end) >= kMinSpeechShare) candidates.push_back({start, end, measure(in, sums, start, end)});
    };
    // An episode shorter than the shortest clip is one clip.
    if (in.durationSeconds < kMinClipSeconds) consider(0.0, in.durationSeconds);
    // The points are sorted, so the inner loop stops at the first point more than 60 s away, and
    // each window spans whole cut-to-cut stretches.
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = i + 1; j < points.size() && points[j] - points[i] <= kMaxClipSeconds; ++j)
            if (points[j] - points[i] >= kMinClipSeconds) consider(points[i], points[j]);
    if (candidates.empty()) return {}; // no speech, no highlights
    score(candidates);
    // A stable sort keeps equal-scoring candidates in the order they were generated, which makes
    // the result repeatable.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.raw > b.raw; });

    // Word rarity is needed only for titles, so it is computed after a candidate is known to
    // exist.
    const auto rarity = inverseShotFrequency(in.words, in.segments);
    std::vector<Clip> clips;
    std::vector<const Candidate*> chosen;
    for (const auto& candidate : candidates) {
        if (static_cast<int>(clips.size()) >= count) break;
        // Windows that merely touch, with one ending where the next starts, do not overlap. The
        // pointers remain valid because candidates is not changed after sorting.
        const bool overlaps = std::any_of(chosen.begin(), chosen.end(), [&](const Candidate* c) {
            return candidate.start < c->end && c->start < candidate.end;
        });
        if (overlaps) continue;
        chosen.push_back(&candidate);
        // Rank is the 1-based order of selection, which is also best-first.
        const auto rank = static_cast<std::int64_t>(clips.size() + 1);
        clips.push_back(describe(candidate, in, sums, rarity, rank));
        clips.back().rank = rank;
    }
    return clips;
}

} // namespace orvane::tessaly
