#include "MouthWitness.h"

#include "Levels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane::tessaly {

namespace {

// A mouth's motion at a frame is its mean over this much time either side (syllables open and
// close it faster than that).
constexpr double kWindowSeconds = 0.3;
// A mouth's resting level: this share of its samples move less. Its busy level: this share.
constexpr double kRestShare = 0.2;
constexpr double kBusyShare = 0.97;
// A mouth that moves less than this in its busy moments (mean grey level change in the lower
// face) never speaks: the shimmer of a still photo or of the video's compression.
constexpr double kSpeakingMotion = 1.5;
// A mouth leads at a frame when it moves at least this share of its busy level and this many
// times as much as every other speaking mouth in sight.
constexpr double kLeadLevel = 0.2;
constexpr double kLeadRatio = 3.0;
// A voice is two people only when each of two mouths leads this long and this share of its speech.
constexpr double kMinLeadSeconds = 5.0;
constexpr double kMinLeadShare = 0.2;
// A mouth that leads this share of another voice's speech is that voice's face already.
constexpr double kOwnFaceShare = 0.5;
// A run is cut only where each side is this long and its mouth leads clearly on average, at a
// frame this much below the run's median level.
constexpr double kMinSideSeconds = 0.5;
constexpr double kCutBelowDb = 6.0;

constexpr float kUnseen = std::numeric_limits<float>::quiet_NaN();

std::size_t framesOf(double seconds) { return static_cast<std::size_t>(std::llround(seconds / kFrameSeconds)); }

// How much one mouth moves at each frame, its resting level taken off, in units of its busy
// level; unseen (NaN) where no sample lies near. Empty for a mouth that never speaks.
std::vector<float> mouthActivity(const std::vector<MouthMotion>& samples, std::size_t frames)
{
    std::vector<float> values;
    for (const auto& s : samples) values.push_back(static_cast<float>(s.motion));
    const double rest = percentile(std::move(values), kRestShare);
    std::vector<float> activity(frames, kUnseen);
    std::size_t first = 0, last = 0;
    double sum = 0.0;
    for (std::size_t f = 0; f < frames; ++f) {
        const double t = frameTime(f);
        while (last < samples.size() && samples[last].where.t <= t + kWindowSeconds) sum += samples[last++].motion;
        while (first < last && samples[first].where.t < t - kWindowSeconds) sum -= samples[first++].motion;
        if (last > first) activity[f] = static_cast<float>(std::max(0.0, sum / static_cast<double>(last - first) - rest));
    }
    std::vector<float> seen;
    for (const float a : activity)
        if (!std::isnan(a)) seen.push_back(a);
    const double busy = percentile(std::move(seen), kBusyShare);
    if (busy < kSpeakingMotion) return {};
    for (auto& a : activity) a = static_cast<float>(a / busy);
    return activity;
}

// The mouth that clearly leads at frame f, or -1.
int leadingMouth(const std::vector<std::vector<float>>& activity, std::size_t f)
{
    int best = -1;
    float top = 0.0f;
    float runnerUp = 0.0f;
    int seen = 0;
    for (std::size_t k = 0; k < activity.size(); ++k) {
        if (activity[k].empty() || std::isnan(activity[k][f])) continue;
        ++seen;
        const float a = activity[k][f];
        if (best < 0 || a > top) {
            runnerUp = best < 0 ? runnerUp : top;
            top = a;
            best = static_cast<int>(k);
        } else {
            runnerUp = std::max(runnerUp, a);
        }
    }
    // Only a mouth seen beside another that rests witnesses a turn.
    if (seen < 2 || top < kLeadLevel || top < kLeadRatio * runnerUp) return -1;
    return best;
}

// Where a run of one voice's speech may be cut: frames quieter than the run, outside words.
class CutPoints {
public:
    CutPoints(const std::vector<float>& levelsDb, const std::vector<Word>& words, std::size_t frames)
        : levelsDb_(levelsDb), insideWord_(frames, false)
    {
        for (const auto& word : words)
            for (std::size_t f = framesOf(word.start) + 1; f < std::min(frames, framesOf(word.end)); ++f) insideWord_[f] = true;
    }

    // The run's median level, for allowed() to compare against.
    double medianLevel(std::size_t begin, std::size_t end) const
    {
        const auto first = levelsDb_.begin() + static_cast<std::ptrdiff_t>(std::min(begin, levelsDb_.size()));
        const auto last = levelsDb_.begin() + static_cast<std::ptrdiff_t>(std::min(end, levelsDb_.size()));
        return percentile(std::vector<float>(first, last), 0.5);
    }

    bool allowed(std::size_t f, double runMedianDb) const
    {
        return !insideWord_[f] && f < levelsDb_.size() && levelsDb_[f] <= runMedianDb - kCutBelowDb;
    }

private:
    const std::vector<float>& levelsDb_;
    std::vector<bool> insideWord_;
};

// Gives the frames [begin, end) of a run to `kept` or `moved` by `preference` (positive: the kept
// face's mouth moves more), cutting where the leading mouth changes.
void assignRun(FrameLabels& labels, const std::vector<double>& preference, std::size_t begin, std::size_t end,
               int kept, int moved, const CutPoints& cuts)
{
    const std::size_t minSide = framesOf(kMinSideSeconds);
    double total = 0.0;
    for (std::size_t f = begin; f < end; ++f) total += preference[f];
    if (end - begin >= 2 * minSide) {
        const double medianDb = cuts.medianLevel(begin, end);
        double left = 0.0;
        for (std::size_t f = begin; f < begin + minSide; ++f) left += preference[f];
        double bestScore = std::abs(total);
        std::size_t best = end;
        for (std::size_t c = begin + minSide; c + minSide <= end; left += preference[c++]) {
            const double right = total - left;
            const bool turns = (left > 0) != (right > 0);
            const bool clear = std::abs(left) >= kLeadLevel * static_cast<double>(c - begin) &&
                               std::abs(right) >= kLeadLevel * static_cast<double>(end - c);
            const double score = std::abs(left) + std::abs(right);
            if (turns && clear && score > bestScore && cuts.allowed(c, medianDb)) {
                bestScore = score;
                best = c;
            }
        }
        if (best < end) {
            assignRun(labels, preference, begin, best, kept, moved, cuts);
            assignRun(labels, preference, best, end, kept, moved, cuts);
            return;
        }
    }
    if (total >= 0) return;
    for (std::size_t f = begin; f < end; ++f) labels[f] = moved;
}

} // namespace

int splitVoicesByMouths(FrameLabels& labels, const std::vector<std::vector<MouthMotion>>& mouths,
                        const std::vector<float>& levelsDb, const std::vector<Word>& words)
{
    const std::size_t frames = labels.size();
    std::vector<std::vector<float>> activity;
    int speaking = 0;
    for (const auto& samples : mouths) {
        activity.push_back(mouthActivity(samples, frames));
        if (!activity.back().empty()) ++speaking;
    }
    if (speaking < 2) return 0;

    // lead[v][k]: frames of voice v's speech where mouth k clearly leads.
    const int voices = labels.empty() ? 0 : std::max(0, *std::max_element(labels.begin(), labels.end()) + 1);
    std::vector<std::vector<double>> lead(static_cast<std::size_t>(voices), std::vector<double>(mouths.size(), 0.0));
    std::vector<double> speech(static_cast<std::size_t>(voices), 0.0);
    for (std::size_t f = 0; f < frames; ++f) {
        if (labels[f] < 0) continue;
        const auto v = static_cast<std::size_t>(labels[f]);
        speech[v] += 1.0;
        if (const int k = leadingMouth(activity, f); k >= 0) lead[v][static_cast<std::size_t>(k)] += 1.0;
    }
    const auto ownFaceOfAnother = [&](std::size_t v, std::size_t k) {
        for (std::size_t w = 0; w < lead.size(); ++w)
            if (w != v && speech[w] > 0 && lead[w][k] >= kOwnFaceShare * speech[w]) return true;
        return false;
    };

    const CutPoints cuts(levelsDb, words, frames);
    int nextLabel = voices;
    int split = 0;
    for (std::size_t v = 0; v < lead.size(); ++v) {
        std::vector<std::size_t> order(mouths.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return lead[v][a] > lead[v][b]; });
        const std::size_t first = order[0], second = order[1];
        const double needed = std::max(kMinLeadSeconds / kFrameSeconds, kMinLeadShare * speech[v]);
        if (lead[v][second] < needed || ownFaceOfAnother(v, first) || ownFaceOfAnother(v, second)) continue;

        std::vector<double> preference(frames, 0.0);
        for (std::size_t f = 0; f < frames; ++f) {
            if (labels[f] != static_cast<int>(v)) continue;
            const float a = activity[first][f], b = activity[second][f];
            if (!std::isnan(a) && !std::isnan(b)) preference[f] = a - b;
        }
        for (std::size_t begin = 0; begin < frames;) {
            if (labels[begin] != static_cast<int>(v)) {
                ++begin;
                continue;
            }
            std::size_t end = begin;
            while (end < frames && labels[end] == static_cast<int>(v)) ++end;
            assignRun(labels, preference, begin, end, static_cast<int>(v), nextLabel, cuts);
            begin = end;
        }
        ++nextLabel;
        ++split;
    }
    return split;
}

} // namespace orvane::tessaly
