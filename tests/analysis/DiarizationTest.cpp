#include "AudioDecoder.h"
#include "Diarizer.h"
#include "Levels.h"
#include "Pitch.h"
#include "SpeechActivity.h"
#include "ToolRun.h"
#include "TrueTurns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace orvane::tessaly::test {
namespace {

constexpr double kChangeToleranceSeconds = 0.5;

Diarization diarizeFile(const std::string& video)
{
    Progress silent(nullptr);
    auto decoded = decodeAudio(video, silent);
    EXPECT_TRUE(decoded.ok()) << (decoded.ok() ? "" : decoded.error().message);
    if (!decoded.ok()) return {};
    const auto& audio = decoded.value();
    const auto speech = detectSpeech(frameLevelsDb(audio.mix.data(), audio.mix.size(), kFrameSamples));
    return diarize(audio, speech, trackPitch(audio.mix, speech), silent);
}

struct Case {
    const char* episode;
    const char* layout;
};

std::string caseName(const testing::TestParamInfo<Case>& info)
{
    std::string name = std::string(info.param.episode) + "_" + info.param.layout;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class TuningEpisodes : public testing::TestWithParam<Case> {};

// Straight on the library (no recognition), so each episode takes seconds: the right number of
// speakers, each on one camera of their own, and every change of speaker cut within half a
// second of where it happens.
TEST_P(TuningEpisodes, SpeakersCountedFollowedAndCutOnTime)
{
    const Episode episode = tuningEpisode(GetParam().episode);
    ORVANE_ASSERT_READY(episode.readiness);
    const std::string layout = GetParam().layout;
    const Diarization diarization = diarizeFile(episode.video(layout));
    const auto turns = trueTurns(episode.truth());
    int speakers = 0;
    for (const auto& turn : turns) speakers = std::max(speakers, turn.speaker + 1);

    EXPECT_EQ(diarization.perMicrophone, layout == "mics");
    EXPECT_EQ(diarization.speakerCount, speakers);
    // One mixed track says how clearly its voices came apart: a grouping that stopped at the
    // right count has made every join under its line and refused the next one over it.
    ASSERT_EQ(diarization.separation.has_value(), layout == "mixed");
    if (diarization.separation) {
        EXPECT_EQ(diarization.separation->speakers, speakers);
        EXPECT_GT(diarization.separation->joinMargin, 0.0);
        ASSERT_TRUE(diarization.separation->splitMargin.has_value());
        EXPECT_GT(*diarization.separation->splitMargin, 0.0);
        EXPECT_GT(diarization.separation->snrDb, 8.0) << "rooms of 10 dB and quieter";
        EXPECT_LT(diarization.separation->snrDb, 33.0);
    }
    const auto crosstalk = trueCrosstalk(episode.truth());
    expectOneCameraPerSpeaker(turns, diarization.segments, 0.0, crosstalk);

    // A new speaker who already talked over the end of the last turn may get the cut as they start.
    const auto& segments = diarization.segments;
    for (std::size_t i = 1; i < turns.size(); ++i) {
        if (turns[i].speaker == turns[i - 1].speaker) continue;
        double earliest = turns[i].start;
        for (const auto& [start, end] : crosstalk)
            if (start < turns[i].start && end >= turns[i - 1].end - 0.1) earliest = std::min(earliest, start);
        double nearest = 1e9;
        for (std::size_t s = 1; s < segments.size(); ++s)
            if (segments[s].camera != segments[s - 1].camera)
                nearest = std::min(nearest, std::max({0.0, earliest - segments[s].start, segments[s].start - turns[i].start}));
        EXPECT_LE(nearest, kChangeToleranceSeconds) << "change to speaker " << turns[i].speaker << " at " << turns[i].start;
    }

    // With a microphone each, two people talking at once on real bleed go to the wide shot.
    if (layout == "mics") {
        const std::int64_t wide = std::min(speakers + 1, 4);
        for (const auto& [start, end] : crosstalk) {
            const bool wideShown = std::any_of(segments.begin(), segments.end(), [&](const auto& s) {
                return s.camera == wide && s.start < end && s.end > start;
            });
            EXPECT_TRUE(wideShown) << "crosstalk at " << start;
        }
    }
}

// Male and female, two female voices close in pitch, three voices in a reverberant room, four
// voices, two male voices through MP3 at 64 kbit/s, 10 dB SNR, three voices through AAC at 64
// kbit/s, two British women close in pitch, two British men through AAC, and four voices with two
// men close in pitch among them. Not yet held on one track (see the analysis README): the 1.4 s
// opening of the four voices, and in the male and female pair the rising end of a question that
// is heard as the other voice, which cuts 0.35 s before the man has finished.
INSTANTIATE_TEST_SUITE_P(Layouts, TuningEpisodes,
                         testing::Values(Case{"tune-mf", "mics"}, Case{"tune-ff-close", "mixed"},
                                         Case{"tune-ff-close", "mics"}, Case{"tune-three-reverb", "mixed"},
                                         Case{"tune-three-reverb", "mics"}, Case{"tune-four", "mics"},
                                         Case{"tune-mm-mp3", "mixed"}, Case{"tune-mm-mp3", "mics"}, Case{"tune-noisy", "mixed"}, Case{"tune-noisy", "mics"},
                                         Case{"tune-three-aac", "mixed"}, Case{"tune-three-aac", "mics"},
                                         Case{"tune-ff-gb-close", "mixed"}, Case{"tune-ff-gb-close", "mics"},
                                         Case{"tune-mm-aac-close", "mixed"}, Case{"tune-mm-aac-close", "mics"},
                                         Case{"tune-four-close", "mixed"}, Case{"tune-four-close", "mics"}),
                         caseName);

// Three voices played three times over, five and a half minutes: each voice's pieces now form
// groups of a minute that differ by what is said in them, which must not read as more voices.
TEST(LongRecording, VoicesAreNotSplitByWhatTheySay)
{
    const Episode episode = tuningEpisode("tune-three-aac");
    ORVANE_ASSERT_READY(episode.readiness);
    const std::string dir = scratchDir("long-recording");
    const std::string list = dir + "/list.txt";
    ASSERT_EQ(shell("for i in 1 2 3; do echo \"file '" + episode.video("mixed") + "'\"; done >" + quoted(list)), 0);
    const std::string video = dir + "/long.m4a";
    ASSERT_EQ(shell("ffmpeg -hide_banner -loglevel error -y -f concat -safe 0 -i " + quoted(list) + " -vn -c:a copy " + quoted(video)), 0);

    const Diarization diarization = diarizeFile(video);
    const auto once = trueTurns(episode.truth());
    const double length = diarization.segments.empty() ? 0.0 : diarization.segments.back().end / 3.0;
    std::vector<TrueTurn> turns;
    for (int copy = 0; copy < 3; ++copy)
        for (auto turn : once) {
            turn.start += copy * length;
            turn.end += copy * length;
            turns.push_back(turn);
        }
    EXPECT_EQ(diarization.speakerCount, 3);
    expectOneCameraPerSpeaker(turns, diarization.segments, 1.5);
}

} // namespace
} // namespace orvane::tessaly::test
