#include "FfmpegPtr.h"
#include "LoudnessCorrection.h"
#include "LoudnessMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
}

namespace orvane {
namespace {

constexpr LoudnessTarget kClips{-14.0, -1.0};
constexpr LoudnessTarget kCleanTrack{-16.0, -1.0};

TEST(LoudnessCorrection, GainToTargetLimiterOnlyPastTheCeilingSilenceUntouched)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        LoudnessTarget target;
        double integrated, peak;
        double gain;
        bool limit;
    };
    const Case cases[] = {
        {kClips, -30.0, -20.0, 16.0, false},     // quiet, peaks stay low
        {kClips, -30.0, -12.0, 16.0, true},      // quiet with sharp peaks
        {kClips, -8.0, 0.5, -6.0, false},        // hot: turned down, no limiter needed
        {kClips, -14.0, -3.0, 0.0, false},       // already there
        {kClips, -75.0, -40.0, 0.0, false},      // near silence stays as it is
        {kClips, -70.0, -60.0, 0.0, false},      // the meter's floor: nothing above its gate
        {kClips, -inf, -inf, 0.0, false},
        {kCleanTrack, -30.0, -16.0, 14.0, false}, // the same sound would pass -1.7 dBFS at -14
        {kCleanTrack, -30.0, -15.0, 14.0, true},
        {kCleanTrack, -8.0, 0.5, -8.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.integratedLufs << " from " << c.integrated << " peaking " << c.peak);
        const LoudnessCorrection correction = planLoudnessCorrection(c.target, {c.integrated, c.peak});
        EXPECT_DOUBLE_EQ(correction.gainDb, c.gain);
        EXPECT_EQ(correction.limit, c.limit);
        EXPECT_EQ(loudnessFilterText(correction, 48000).find("alimiter") != std::string::npos, c.limit);
    }
    EXPECT_EQ(loudnessFilterText(planLoudnessCorrection(kClips, {-75.0, -40.0}), 48000), "");
    // The limiter runs at four times the sound's rate, the sound comes back at its own, and the
    // look-ahead does not delay it.
    const std::string limited = loudnessFilterText({3.0, true, -1.7}, 44100);
    EXPECT_NE(limited.find("aresample=176400,"), std::string::npos) << limited;
    EXPECT_NE(limited.find("latency=1"), std::string::npos) << limited;
    EXPECT_EQ(limited.substr(limited.rfind(',')), ",aresample=44100") << limited;
}

TEST(LoudnessCorrection, RefinedUntilTheLimitedSoundMeetsTheTarget)
{
    const LoudnessCorrection tried{10.0, true, -2.0};
    // The limiter took loudness off: more gain.
    const auto louder = refineLoudnessCorrection(kClips, {tried, {-15.5, -2.5}});
    ASSERT_TRUE(louder);
    EXPECT_DOUBLE_EQ(louder->gainDb, 11.5);
    EXPECT_DOUBLE_EQ(louder->limitDbfs, -2.0);
    // The last two tries show 0.5 LU per dB of gain under this limiter: twice the shortfall.
    const auto steeper = refineLoudnessCorrection(kClips, {*louder, {-14.75, -1.8}}, LoudnessTry{tried, {-15.5, -2.5}});
    ASSERT_TRUE(steeper);
    EXPECT_NEAR(steeper->gainDb, 13.0, 1e-9);
    // Peaks between samples still pass the ceiling (less a small margin): a lower limit.
    const auto lower = refineLoudnessCorrection(kClips, {tried, {-14.1, -0.8}});
    ASSERT_TRUE(lower);
    EXPECT_DOUBLE_EQ(lower->gainDb, 10.0);
    EXPECT_NEAR(lower->limitDbfs, -2.3, 1e-9);
    // A plain gain whose encoded peaks pass the ceiling gets the limiter.
    const auto limited = refineLoudnessCorrection(kClips, {{4.0, false, -2.0}, {-14.0, -0.5}});
    ASSERT_TRUE(limited);
    EXPECT_TRUE(limited->limit);
    EXPECT_FALSE(refineLoudnessCorrection(kClips, {tried, {-14.1, -1.6}}));
    EXPECT_FALSE(refineLoudnessCorrection(kClips, {tried, {-80.0, -60.0}}));
    // The step is measured from the sound's own target: on target for the clean track is 2 LU
    // short for a clip.
    EXPECT_FALSE(refineLoudnessCorrection(kCleanTrack, {tried, {-16.1, -1.6}}));
    EXPECT_NEAR(refineLoudnessCorrection(kClips, {tried, {-16.1, -1.6}})->gainDb, 12.1, 1e-9);

    // Of the tries, the one within the ceiling wins, then the one nearer the target.
    EXPECT_TRUE(closerToTarget(kClips, {-14.6, -1.2}, {-14.0, -0.9}));
    EXPECT_TRUE(closerToTarget(kClips, {-14.1, -1.5}, {-14.4, -1.1}));
    EXPECT_FALSE(closerToTarget(kClips, {-13.5, -1.5}, {-14.1, -1.1}));
    EXPECT_TRUE(closerToTarget(kCleanTrack, {-16.2, -1.5}, {-15.9, -0.9}));
}

TEST(LoudnessTries, UnderALimiterADecibelIsTakenToBringWhatTheCallerSays)
{
    struct Case {
        const char* name;
        LoudnessCorrection first;
        double reached;
        double nextGain;
    };
    // Each run takes half a decibel of loudness per decibel of gain under a limiter.
    const Case cases[] = {
        {"limited, 1 LU short: twice the shortfall", {10.0, true, -1.7}, -17.0, 12.0},
        {"limited, 0.5 LU over: twice the step down", {10.0, true, -1.7}, -15.5, 9.0},
        {"no limiter: a decibel for a decibel", {10.0, false, -1.7}, -17.0, 11.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoudnessTries tries(kCleanTrack, c.first, 0.5);
        tries.record({c.reached, -3.0});
        ASSERT_TRUE(tries.next());
        EXPECT_NEAR(tries.next()->gainDb, c.nextGain, 1e-9);
    }
    // Once two tries share the limiter, what they show wins: 0.8 LU over the last 2.4 dB.
    LoudnessTries tries(kCleanTrack, {10.0, true, -1.7}, 0.5);
    tries.record({-17.2, -3.0});
    tries.record({-16.4, -2.0});
    ASSERT_TRUE(tries.next());
    EXPECT_NEAR(tries.next()->gainDb, 12.4 + 0.4 / (0.8 / 2.4), 1e-9);
}

// What a run of tries does with scripted results: how many are made and which is kept.
TEST(LoudnessTries, StopOnTargetOrAfterFiveAndKeepTheNearest)
{
    struct Case {
        const char* name;
        std::vector<LoudnessMeasurement> results; // what each try reaches, in order
        std::size_t tries;
        std::size_t nearest;
    };
    const Case cases[] = {
        {"lands at once", {{-14.1, -2.0}}, 1, 0},
        {"short, then lands", {{-15.5, -2.0}, {-14.05, -1.5}}, 2, 1},
        {"silence is not chased", {{-80.0, -90.0}}, 1, 0},
        {"the nearest is kept, not the last",
         {{-15.0, -2.0}, {-14.3, -1.5}, {-13.0, -0.5}, {-14.5, -1.8}, {-15.2, -2.2}},
         5,
         1},
        {"within the ceiling beats nearer",
         {{-14.0, -0.5}, {-14.9, -1.3}, {-13.7, -0.2}, {-15.0, -1.5}, {-13.6, -0.6}},
         5,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoudnessTries tries(kClips, {10.0, true, -1.7});
        std::size_t made = 0;
        std::size_t kept = 0;
        LoudnessCorrection keptCorrection;
        while (const auto correction = tries.next()) {
            ASSERT_LT(made, c.results.size());
            if (tries.record(c.results[made])) {
                kept = made;
                keptCorrection = *correction;
            }
            ++made;
        }
        EXPECT_EQ(made, c.tries);
        EXPECT_EQ(kept, c.nearest);
        ASSERT_TRUE(tries.best());
        EXPECT_DOUBLE_EQ(tries.best()->reached.integratedLufs, c.results[c.nearest].integratedLufs);
        EXPECT_DOUBLE_EQ(tries.best()->correction.gainDb, keptCorrection.gainDb);
        EXPECT_DOUBLE_EQ(tries.best()->correction.limitDbfs, keptCorrection.limitDbfs);
    }
}

FramePtr taggedFrame(const char* integrated, const char* truePeak)
{
    FramePtr frame = makeFrame();
    av_dict_set(&frame->metadata, "lavfi.r128.I", integrated, 0);
    av_dict_set(&frame->metadata, "lavfi.r128.true_peak", truePeak, 0);
    return frame;
}

TEST(LoudnessMeter, TheLastIntegratedReadingAndTheHighestTruePeak)
{
    LoudnessMeter meter;
    EXPECT_TRUE(isNearSilence(meter.result())) << "nothing read is the meter's floor";
    meter.observe(*taggedFrame("-23.5", "0.5"));
    meter.observe(*taggedFrame("-20.25", "0.25"));
    meter.observe(*taggedFrame("not a number", "0"));
    EXPECT_DOUBLE_EQ(meter.result().integratedLufs, -20.25);
    EXPECT_NEAR(meter.result().truePeakDbtp, 20.0 * std::log10(0.5), 1e-12);
}

// A 1 kHz tone of `seconds` at `peakDbfs` in every channel, tagged as the meter tags a sound too
// short for a gating block (the floor).
FramePtr toneAtTheFloor(double seconds, double peakDbfs, int channels, AVSampleFormat format)
{
    constexpr int kRate = 48000;
    FramePtr frame = makeFrame();
    frame->format = format;
    frame->sample_rate = kRate;
    frame->nb_samples = static_cast<int>(std::lround(seconds * kRate));
    av_channel_layout_default(&frame->ch_layout, channels);
    EXPECT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    const double amplitude = std::pow(10.0, peakDbfs / 20.0);
    for (int i = 0; i < frame->nb_samples; ++i) {
        const double value = amplitude * std::sin(2.0 * M_PI * 1000.0 * i / kRate);
        for (int channel = 0; channel < channels; ++channel) {
            if (format == AV_SAMPLE_FMT_DBL) {
                reinterpret_cast<double*>(frame->data[0])[i * channels + channel] = value;
            } else {
                reinterpret_cast<float*>(frame->extended_data[channel])[i] = static_cast<float>(value);
            }
        }
    }
    av_dict_set(&frame->metadata, "lavfi.r128.I", "-70.0", 0);
    return frame;
}

// The integrated reading needs a 400 ms block; a shorter sound is read by its level (a 1 kHz tone
// at -18 dBFS peak is -21 LUFS), a longer one at the floor is the meter's own verdict.
TEST(LoudnessMeter, ASoundShorterThanABlockIsReadByItsLevel)
{
    struct Case {
        double seconds;
        double peakDbfs;
        int channels;
        AVSampleFormat format;
        double lufs;
    };
    const Case cases[] = {
        {0.2, -18.0, 1, AV_SAMPLE_FMT_DBL, -21.0},
        {0.2, -18.0, 2, AV_SAMPLE_FMT_FLTP, -18.0}, // two channels add
        {0.1, -40.0, 1, AV_SAMPLE_FMT_DBL, -43.0},
        {0.2, -200.0, 1, AV_SAMPLE_FMT_DBL, kSilenceBelowLufs},
        {0.5, -18.0, 1, AV_SAMPLE_FMT_DBL, kSilenceBelowLufs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        LoudnessMeter meter;
        meter.observe(*toneAtTheFloor(c.seconds, c.peakDbfs, c.channels, c.format));
        EXPECT_NEAR(meter.result().integratedLufs, c.lufs, 0.05);
    }
    // Read in several frames as the filters hand them on.
    LoudnessMeter meter;
    for (int frame = 0; frame < 4; ++frame) meter.observe(*toneAtTheFloor(0.05, -18.0, 1, AV_SAMPLE_FMT_DBL));
    EXPECT_NEAR(meter.result().integratedLufs, -21.0, 0.05);
}

} // namespace
} // namespace orvane
