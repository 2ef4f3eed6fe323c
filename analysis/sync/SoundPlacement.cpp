/*
 * Places one sound on another's clock in three steps that placeSound runs in order. Windows of the
 * other file's onset envelope are matched against the whole reference by an FFT correlation that
 * EnvelopeMatcher prepares once. refine turns each surviving match into a lag accurate to a
 * fraction of a sample, using the waveforms. agreeingLine then fits offset and drift through the
 * lags that agree. Both transforms are reused across windows, and placeSound turns the fit into a
 * confidence or a refusal.
 */
#include "SoundPlacement.h"

#include "AnalysisTypes.h"
#include "ExitCodes.h"
#include "OnsetEnvelope.h"
#include "RealFft.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace orvane::tessaly {

namespace {

constexpr std::size_t kFramesPerSecond = 100;
constexpr std::size_t kChunkFrames = 20 * kFramesPerSecond;
constexpr std::size_t kChunkSpacingFrames = 15 * kFramesPerSecond; // at most this far apart
// For files longer than about 365 s the cap wins over kChunkSpacingFrames, and the windows then
// lie more than 15 s apart.
constexpr std::size_t kMaxChunks = 24;
constexpr std::size_t kMinSoundFrames = 5 * kFramesPerSecond;
constexpr std::size_t kMinOverlapFrames = 5 * kFramesPerSecond;
// The next best match is looked for this far from the best, past the rhythm of syllables.
constexpr std::ptrdiff_t kRivalDistanceFrames = kFramesPerSecond;
constexpr double kMinCorrelation = 0.3;
constexpr double kMinPeakRatio = 1.5;
// The waveform stretch refined in each window and how far around the coarse place it looks.
constexpr std::size_t kRefineFrames = 256;
constexpr std::size_t kRefineMarginFrames = 8;
constexpr double kRefineLowHz = 100.0;
constexpr double kRefineHighHz = 6000.0;
// Windows on one clock line lie within this of it; clocks drift at most this much.
constexpr double kAgreeSeconds = 0.003;
constexpr double kMaxDrift = 300e-6;
// Drift is only read off windows spread at least this far; closer, the clocks count as equal.
constexpr double kMinDriftSpanSeconds = 20.0;
constexpr double kMinConfidence = 0.25;

StudioError refusal(const std::string& why) { return {kErrorDomain, kExitInput, why}; }

// One window of `other` matched coarsely against the whole reference.
struct CoarseMatch {
    std::size_t first = 0;  // the window's first frame in `other`
    std::size_t frames = 0;
    std::ptrdiff_t lag = 0; // reference frame = other frame + lag
    double correlation = 0.0;
    double rival = 0.0;     // best correlation away from the peak
};

// The reference's envelope transformed once; each window of `other` is then one product away.
class EnvelopeMatcher {
public:
    // The transform covers reference plus window, so no lag's correlation wraps onto another's
    // slot: a 360000-frame reference with a 2000-frame window gets 524288. squares_ holds prefix
    // sums of squared reference values, so the energy of any overlap is one subtraction.
    EnvelopeMatcher(const std::vector<float>& reference, std::size_t windowFrames)
        : reference_(reference), fft_(powerOfTwoAtLeast(reference.size() + windowFrames)),
          referenceSpectrum_(fft_.bins()), squares_(reference.size() + 1, 0.0)
    {
        std::fill(fft_.samples(), fft_.samples() + fft_.size(), 0.0);
        std::copy(reference.begin(), reference.end(), fft_.samples());
        fft_.forward();
        std::copy(fft_.spectrum(), fft_.spectrum() + fft_.bins(), referenceSpectrum_.begin());
        for (std::size_t i = 0; i < reference.size(); ++i)
            squares_[i + 1] = squares_[i] + static_cast<double>(reference[i]) * reference[i];
    }

    CoarseMatch match(std::span<const float> window, std::size_t first)
    {
        const std::size_t n = fft_.size();
        const auto frames = static_cast<std::ptrdiff_t>(window.size());
        const auto length = static_cast<std::ptrdiff_t>(reference_.size());
        // The window's own mean is removed, since 20 s of an envelope standardised over the whole
        // file need not be zero-mean; the reference is used as it is.
        double mean = 0.0;
        for (float v : window) mean += v;
        mean /= static_cast<double>(window.size());
        std::vector<double> squares(window.size() + 1, 0.0);
        std::fill(fft_.samples(), fft_.samples() + n, 0.0);
        for (std::size_t i = 0; i < window.size(); ++i) {
            const double v = window[i] - mean;
            fft_.samples()[i] = v;
            squares[i + 1] = squares[i] + v * v;
        }
        fft_.forward();
        std::complex<double>* spectrum = fft_.spectrum();
        // Multiplying the conjugated window spectrum by the reference's and inverting puts at slot
        // k the sum of window[i]·reference[i+k], times n because the inverse is unscaled; a
        // negative k sits at slot n+k.
        for (std::size_t k = 0; k < fft_.bins(); ++k) spectrum[k] = std::conj(spectrum[k]) * referenceSpectrum_[k];
        fft_.inverse();

        // Normalised over the part that overlaps, so a window hanging over an end competes fairly.
        const std::ptrdiff_t minOverlap = std::min<std::ptrdiff_t>(
            frames, std::max<std::ptrdiff_t>(frames / 2, static_cast<std::ptrdiff_t>(kMinOverlapFrames)));
        std::vector<double> scores;
        // Lags run from the window hanging frames − minOverlap frames before the reference's start
        // to hanging as far past its end. A 2000-frame window gets minOverlap 1000; a 600-frame
        // one gets 500.
        const std::ptrdiff_t lowest = -(frames - minOverlap);
        for (std::ptrdiff_t k = lowest; k <= length - minOverlap; ++k) {
            const std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, -k);
            const std::ptrdiff_t to = std::min(frames, length - k);
            const double windowEnergy = squares[static_cast<std::size_t>(to)] - squares[static_cast<std::size_t>(from)];
            const double referenceEnergy =
                squares_[static_cast<std::size_t>(to + k)] - squares_[static_cast<std::size_t>(from + k)];
            const double product = fft_.samples()[static_cast<std::size_t>((k + static_cast<std::ptrdiff_t>(n)) % static_cast<std::ptrdiff_t>(n))] / static_cast<double>(n);
            const double scale = std::sqrt(windowEnergy * referenceEnergy);
            scores.push_back(scale > 0 ? product / scale : 0.0);
        }
        CoarseMatch found{first, window.size()};
        // No lag qualifies when the reference is too short to give minOverlap frames of overlap;
        // the correlation then stays 0 and placeSound drops the match.
        if (scores.empty()) return found;
        const auto best = static_cast<std::ptrdiff_t>(std::max_element(scores.begin(), scores.end()) - scores.begin());
        found.correlation = scores[static_cast<std::size_t>(best)];
        // best + lowest is k, the reference frame of window frame 0. Window frame 0 is other frame
        // `first`, so subtracting first gives the lag between frames of the whole files.
        found.lag = best + lowest - static_cast<std::ptrdiff_t>(first);
        // The rival is the best score more than 100 frames (1 s) from the peak, so lags on the
        // peak's own slope do not count; it stays 0 when no such score is positive.
        for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(scores.size()); ++i)
            if (std::abs(i - best) > kRivalDistanceFrames) found.rival = std::max(found.rival, scores[static_cast<std::size_t>(i)]);
        return found;
    }

private:
    const std::vector<float>& reference_;
    RealFft fft_;
    std::vector<std::complex<double>> referenceSpectrum_;
    std::vector<double> squares_;
};

// Where the window's busiest stretch of kRefineFrames lies (its first frame), keeping the
// stretch and its margins inside the reference.
std::optional<std::size_t> busiestStretch(const CoarseMatch& match, const SyncSound& other, std::size_t referenceFrames)
{
    std::optional<std::size_t> best;
    double bestSum = -1e300;
    const auto margin = static_cast<std::ptrdiff_t>(kRefineMarginFrames);
    // Candidate stretches start every 10 frames (100 ms) inside the window.
    for (std::size_t start = match.first; start + kRefineFrames <= match.first + match.frames; start += 10) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(start) + match.lag;
        // The coarse lag maps the stretch into the reference, and a stretch whose margins would
        // fall outside it is skipped, so a window hanging over the reference's end may yield
        // nothing.
        if (at - margin < 0 || at + static_cast<std::ptrdiff_t>(kRefineFrames) + margin > static_cast<std::ptrdiff_t>(referenceFrames))
            continue;
        double sum = 0.0;
        for (std::size_t f = start; f < start + kRefineFrames; ++f) sum += std::max(0.0f, other.envelope[f]);
        if (sum > bestSum) {
            bestSum = sum;
            best = start;
        }
    }
    return best;
}

// A point on the clock line: at the other file's second `time`, the reference is `lag` seconds on.
struct LocalLag {
    double time = 0.0;
    double lag = 0.0;
    double quality = 0.0; // 1 - rival / correlation of the coarse match
};

// Refines a coarse match to a fraction of a sample: the phase-only correlation of the busiest
// 2.5 s of the window with the reference around its coarse place, band-limited to speech.
std::optional<LocalLag> refine(const CoarseMatch& match, const SyncSound& reference, const SyncSound& other, RealFft& fft,
                               std::vector<std::complex<double>>& otherSpectrum)
{
    const auto stretch = busiestStretch(match, other, reference.envelope.size());
    if (!stretch) return std::nullopt;
    const std::size_t length = kRefineFrames * kFrameSamples;
    const std::size_t margin = kRefineMarginFrames * kFrameSamples;
    const std::size_t otherStart = *stretch * kFrameSamples;
    // The reference stretch begins margin samples before the coarse place and ends margin samples
    // after it, so the true alignment may lie up to 8 frames either side.
    const auto referenceStart = static_cast<std::size_t>(
        (static_cast<std::ptrdiff_t>(*stretch) + match.lag) * static_cast<std::ptrdiff_t>(kFrameSamples) -
        static_cast<std::ptrdiff_t>(margin));
    if (otherStart + length > other.samples.size() || referenceStart + length + 2 * margin > reference.samples.size())
        return std::nullopt;

    const std::size_t n = fft.size();
    std::fill(fft.samples(), fft.samples() + n, 0.0);
    std::copy_n(other.samples.begin() + static_cast<std::ptrdiff_t>(otherStart), length, fft.samples());
    fft.forward();
    std::copy(fft.spectrum(), fft.spectrum() + fft.bins(), otherSpectrum.begin());
    std::fill(fft.samples(), fft.samples() + n, 0.0);
    std::copy_n(reference.samples.begin() + static_cast<std::ptrdiff_t>(referenceStart), length + 2 * margin, fft.samples());
    fft.forward();
    std::complex<double>* spectrum = fft.spectrum();
    const double binHz = static_cast<double>(kAnalysisRate) / static_cast<double>(n);
    for (std::size_t k = 0; k < fft.bins(); ++k) {
        const double hz = static_cast<double>(k) * binHz;
        const std::complex<double> cross = std::conj(otherSpectrum[k]) * spectrum[k];
        const double magnitude = std::abs(cross);
        // Each kept bin is set to unit magnitude, so only phase differences remain and the inverse
        // is a narrow spike at the delay, whatever the recorders' EQ. Bins outside 100-6000 Hz and
        // empty bins are zeroed.
        spectrum[k] = hz < kRefineLowHz || hz > kRefineHighHz || magnitude <= 0 ? 0.0 : cross / magnitude;
    }
    // Slot m of the result matches other sample i with reference-stretch sample i+m; m = margin is
    // exactly the coarse place.
    fft.inverse();
    const double* g = fft.samples();
    std::size_t peak = 1;
    for (std::size_t m = 1; m < 2 * margin; ++m)
        if (g[m] > g[peak]) peak = m;
    if (g[peak] <= 0) return std::nullopt;
    const double below = g[peak - 1];
    const double above = g[peak + 1];
    const double curve = below - 2.0 * g[peak] + above;
    // A parabola through the peak and its neighbours moves it by less than half a sample. For
    // example, below 0.2, peak 1.0 and above 0.6 give a curve of −1.2 and a shift of +0.167,
    // toward the higher side. A flat or upturned curve keeps the whole-sample peak.
    const double shift = curve < 0 ? 0.5 * (below - above) / curve : 0.0;
    // Other sample otherStart lines up with reference sample referenceStart + peak + shift, and
    // their difference is the lag in samples.
    const double lagSamples = static_cast<double>(referenceStart) + static_cast<double>(peak) + shift - static_cast<double>(otherStart);
    // The time is the middle of the other file's stretch. A kept match has a correlation of at
    // least 0.3 and at least 1.5 times its rival, so the quality lies between 1/3 and 1.
    return LocalLag{(static_cast<double>(otherStart) + 0.5 * static_cast<double>(length)) / kAnalysisRate,
                    lagSamples / kAnalysisRate, 1.0 - std::max(0.0, match.rival) / match.correlation};
}

struct Line {
    double offset = 0.0; // lag at time 0
    double slope = 0.0;  // lag change per second: the drift
    std::vector<std::size_t> members;
};

// The clock line most windows agree with: every pair (and every single window) proposes one,
// the one with most windows within kAgreeSeconds wins, and a least-squares fit through those
// windows gives the line.
Line agreeingLine(const std::vector<LocalLag>& lags)
{
    Line best;
    auto consider = [&](double offset, double slope) {
        Line line{offset, slope, {}};
        for (std::size_t i = 0; i < lags.size(); ++i)
            if (std::abs(lags[i].lag - (offset + slope * lags[i].time)) <= kAgreeSeconds) line.members.push_back(i);
        if (line.members.size() > best.members.size()) best = std::move(line);
    };
    // Each window alone proposes a flat line, and each pair at least 1 s apart proposes the line
    // through both if its slope is within 300 ppm. For example, lags of 2.000 s at 10 s and 2.010
    // s at 110 s give 100 ppm and an offset of 1.999 s.
    for (std::size_t i = 0; i < lags.size(); ++i) {
        consider(lags[i].lag, 0.0);
        for (std::size_t j = i + 1; j < lags.size(); ++j) {
            const double span = lags[j].time - lags[i].time;
            if (std::abs(span) < 1.0) continue;
            const double slope = (lags[j].lag - lags[i].lag) / span;
            if (std::abs(slope) <= kMaxDrift) consider(lags[i].lag - slope * lags[i].time, slope);
        }
    }
    if (best.members.empty()) return best;
    double first = 1e300;
    double last = -1e300;
    double meanTime = 0.0;
    double meanLag = 0.0;
    for (auto i : best.members) {
        first = std::min(first, lags[i].time);
        last = std::max(last, lags[i].time);
        meanTime += lags[i].time;
        meanLag += lags[i].lag;
    }
    meanTime /= static_cast<double>(best.members.size());
    meanLag /= static_cast<double>(best.members.size());
    best.slope = 0.0;
    // Over less than 20 s even the largest drift moves the lag by at most 6 ms, so the slope stays
    // 0 and the offset becomes the members' mean lag. Otherwise a least-squares fit through all
    // members replaces the proposing line.
    if (last - first >= kMinDriftSpanSeconds) {
        double covariance = 0.0;
        double variance = 0.0;
        for (auto i : best.members) {
            covariance += (lags[i].time - meanTime) * (lags[i].lag - meanLag);
            variance += (lags[i].time - meanTime) * (lags[i].time - meanTime);
        }
        best.slope = variance > 0 ? covariance / variance : 0.0;
    }
    best.offset = meanLag - best.slope * meanTime;
    return best;
}

std::string figureText(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

double SyncSound::seconds() const { return static_cast<double>(samples.size()) / kAnalysisRate; }

SyncSound syncSound(std::span<const float> samples) { return {samples, onsetEnvelope(samples)}; }

Result<Placement> placeSound(const SyncSound& reference, const SyncSound& other)
{
    if (other.envelope.size() < kMinSoundFrames) return refusal("its sound is shorter than 5 s");
    if (reference.envelope.size() < kMinSoundFrames) return refusal("the sound it is matched against is shorter than 5 s");

    const std::size_t window = std::min(kChunkFrames, other.envelope.size());
    const std::size_t room = other.envelope.size() - window;
    // Windows are spread evenly from start to end. For example, a 60 s sound has room for 4000
    // frames; 4000/1500 is 2 with a remainder, so 4 windows start at frames 0, 1333, 2666 and
    // 4000.
    const std::size_t chunks = std::clamp<std::size_t>(room / kChunkSpacingFrames + 1 + (room % kChunkSpacingFrames ? 1 : 0), 1, kMaxChunks);
    EnvelopeMatcher matcher(reference.envelope, window);
    std::vector<CoarseMatch> matches;
    double bestCorrelation = 0.0;
    for (std::size_t c = 0; c < chunks; ++c) {
        const std::size_t first = chunks == 1 ? 0 : room * c / (chunks - 1);
        const CoarseMatch match = matcher.match(std::span<const float>(other.envelope).subspan(first, window), first);
        bestCorrelation = std::max(bestCorrelation, match.correlation);
        // A window is kept only when its peak is high enough and also clearly above its rival, so
        // a window with two similar peaks is dropped.
        if (match.correlation >= kMinCorrelation && match.correlation >= kMinPeakRatio * match.rival) matches.push_back(match);
    }
    if (matches.empty())
        return refusal("its sound matches nowhere (best envelope correlation " + figureText("%.2f", bestCorrelation) + ", " +
                       figureText("%.2f", kMinCorrelation) + " needed)");

    const std::size_t refineLength = (kRefineFrames + 2 * kRefineMarginFrames) * kFrameSamples;
    RealFft fft(powerOfTwoAtLeast(refineLength + kRefineFrames * kFrameSamples));
    std::vector<std::complex<double>> otherSpectrum(fft.bins());
    std::vector<LocalLag> lags;
    for (const auto& match : matches)
        if (const auto lag = refine(match, reference, other, fft, otherSpectrum)) lags.push_back(*lag);
    const Line line = agreeingLine(lags);
    if (line.members.empty()) return refusal("its sound matches nowhere closely enough to place it");

    Placement placement;
    placement.clock = {line.offset, line.slope * 1e6};
    placement.matched = static_cast<int>(lags.size());
    placement.agreeing = static_cast<int>(line.members.size());
    // The windows that by this line lie inside the reference: those should all have agreed.
    int inside = 0;
    // Each window is mapped through the fitted clock and counts as inside when at least half its
    // mapped length falls within the reference, so windows past a partial overlap are not held
    // against the file.
    for (std::size_t c = 0; c < chunks; ++c) {
        const std::size_t first = chunks == 1 ? 0 : room * c / (chunks - 1);
        const double from = placement.clock.episodeTime(static_cast<double>(first) / kFramesPerSecond);
        const double to = placement.clock.episodeTime(static_cast<double>(first + window) / kFramesPerSecond);
        const double overlap = std::min(to, reference.seconds()) - std::max(from, 0.0);
        if (overlap >= 0.5 * (to - from)) ++inside;
    }
    std::vector<double> qualities;
    for (auto i : line.members) qualities.push_back(lags[i].quality);
    // nth_element finds the median without a full sort; with an even count it takes the upper of
    // the two middle values.
    std::nth_element(qualities.begin(), qualities.begin() + static_cast<std::ptrdiff_t>(qualities.size() / 2), qualities.end());
    // inside is floored at 1 to avoid dividing by zero, and the share is capped at 1. For example,
    // 6 agreeing of 8 inside with a median quality of 0.8 gives a confidence of 0.6.
    const double share = std::min(1.0, static_cast<double>(line.members.size()) / std::max(1, inside));
    placement.confidence = std::clamp(share * qualities[qualities.size() / 2], 0.0, 1.0);
    // A single window always lies on a line of its own, so one agreeing window is refused when two
    // or more should have agreed.
    if (inside >= 2 && line.members.size() < 2)
        return refusal("only one of its " + std::to_string(inside) + " stretches that should overlap matches (confidence " +
                       figureText("%.2f", placement.confidence) + ")");
    if (placement.confidence < kMinConfidence)
        return refusal("its sound matches too weakly (confidence " + figureText("%.2f", placement.confidence) + ", " +
                       figureText("%.2f", kMinConfidence) + " needed)");
    return placement;
}

} // namespace orvane::tessaly
