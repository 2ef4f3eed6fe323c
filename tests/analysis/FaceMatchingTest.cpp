#include "FacePass.h"
#include "FaceTracking.h"
#include "VoiceMatching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace orvane::tessaly::test {
namespace {

constexpr double kAspect = 16.0 / 9.0;
constexpr double kSeconds = 40.0;

// One person in the synthetic picture: where they sit (and where they move to), which voice is
// theirs (-1: they never speak) and when the detector misses them.
struct Person {
    double x = 0.5;
    int voice = -1;
    double movesTo = -1.0; // x reached, moving steadily from 10 s to 14 s
    double awayFrom = -1.0; // looks away (not detected) for 3 s from here
};

struct Case {
    const char* name;
    std::vector<Person> people;
    int voices;
    std::vector<int> expected; // per voice: the person whose face speaks it, or -1
};

double personX(const Person& p, double t)
{
    if (p.movesTo < 0 || t <= 10.0) return p.x;
    if (t >= 14.0) return p.movesTo;
    return p.x + (p.movesTo - p.x) * (t - 10.0) / 4.0;
}

// Turns of 1.5 to 4 s passed round the voices in a shuffled order, with short pauses.
std::vector<VoiceActivity> talk(int voices, std::mt19937& random)
{
    std::vector<VoiceActivity> activity;
    for (int v = 0; v < voices; ++v)
        activity.push_back({"SPEAKER_0" + std::to_string(v), std::vector<bool>(static_cast<std::size_t>(kSeconds / kFrameSeconds), false)});
    if (voices == 0) return activity;
    std::uniform_real_distribution<double> length(1.5, 4.0);
    std::uniform_int_distribution<int> next(0, voices - 1);
    int speaker = 0;
    for (double t = 0.5; t < kSeconds;) {
        const double end = std::min(kSeconds, t + length(random));
        for (auto f = static_cast<std::size_t>(t / kFrameSeconds); f < static_cast<std::size_t>(end / kFrameSeconds); ++f)
            activity[static_cast<std::size_t>(speaker)].frames[f] = true;
        t = end + 0.3;
        if (voices > 1) {
            int other = next(random);
            while (other == speaker) other = next(random);
            speaker = other;
        }
    }
    return activity;
}

struct Picture {
    std::vector<SampledFaces> frames;
    std::vector<MouthMotion> motion;
};

// Detections twice a second with a little jitter, a false one now and then, and mouth motion
// twelve times a second: a mouth moves while its voice speaks, every box shimmers a little.
Picture film(const std::vector<Person>& people, const std::vector<VoiceActivity>& voices, std::mt19937& random)
{
    std::normal_distribution<double> jitter(0.0, 0.004);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Picture picture;
    for (double t = 0.0; t < kSeconds; t += 0.5) {
        SampledFaces frame{t, {}};
        for (const auto& p : people) {
            if (p.awayFrom >= 0 && t >= p.awayFrom && t < p.awayFrom + 3.0) continue;
            if (unit(random) < 0.1) continue; // an ordinary miss
            frame.faces.push_back({t, personX(p, t) + jitter(random), 0.4 + jitter(random), 0.2});
        }
        if (unit(random) < 0.05) frame.faces.push_back({t, unit(random), unit(random), 0.1}); // the detector's mistake
        picture.frames.push_back(frame);
    }
    for (double t = 0.0; t < kSeconds; t += 1.0 / 12.0) {
        for (const auto& p : people) {
            if (p.awayFrom >= 0 && t >= p.awayFrom && t < p.awayFrom + 3.0) continue;
            const auto frame = static_cast<std::size_t>(t / kFrameSeconds);
            const bool speaking = p.voice >= 0 && voices[static_cast<std::size_t>(p.voice)].frames[frame];
            const double motion = 1.0 + 0.5 * unit(random) + (speaking ? 3.0 * unit(random) : 0.0);
            picture.motion.push_back({{t, personX(p, t), 0.4, 0.2}, motion});
        }
    }
    return picture;
}

class FaceMatching : public testing::TestWithParam<Case> {};

// Every person becomes one track, wherever they sit, move or look away, and each voice is given
// the face that moves with it, or none when no face does.
TEST_P(FaceMatching, GivesEachVoiceTheFaceThatSpeaksIt)
{
    const Case& c = GetParam();
    for (unsigned seed = 1; seed <= 3; ++seed) {
        std::mt19937 random(seed);
        const auto voices = talk(c.voices, random);
        const auto picture = film(c.people, voices, random);
        const auto tracks = linkFaceTracks(picture.frames, kAspect);
        ASSERT_EQ(tracks.size(), c.people.size()) << c.name << " seed " << seed;
        // Track k is the person whose x it holds at the end of the recording.
        auto personOf = [&](int trackId) {
            for (const auto& track : tracks) {
                if (track.id != trackId) continue;
                for (std::size_t p = 0; p < c.people.size(); ++p)
                    if (std::abs(track.positions.back().x - personX(c.people[p], track.positions.back().t)) < 0.03) return static_cast<int>(p);
            }
            return -2;
        };
        const auto matched = matchVoicesToFaces(tracks, picture.motion, voices, kAspect);
        ASSERT_EQ(matched.size(), voices.size());
        for (std::size_t v = 0; v < matched.size(); ++v) {
            EXPECT_EQ(matched[v].speaker, voices[v].speaker);
            const int person = matched[v].track == 0 ? -1 : personOf(matched[v].track);
            EXPECT_EQ(person, c.expected[v]) << c.name << " seed " << seed << " voice " << v << " score " << matched[v].score;
            if (matched[v].track != 0) EXPECT_GT(matched[v].score, 0.3);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FaceMatching,
    testing::Values(Case{"one person off centre", {{0.3, 0}}, 1, {0}},
                    Case{"first voice on the left", {{0.3, 0}, {0.7, 1}}, 2, {0, 1}},
                    Case{"first voice on the right", {{0.3, 1}, {0.7, 0}}, 2, {1, 0}},
                    Case{"three people", {{0.2, 2}, {0.5, 0}, {0.8, 1}}, 3, {1, 2, 0}},
                    Case{"a person who moves", {{0.3, 0, 0.55}, {0.75, 1}}, 2, {0, 1}},
                    Case{"a person who looks away", {{0.3, 0, -1.0, 20.0}, {0.7, 1}}, 2, {0, 1}},
                    Case{"no faces", {}, 2, {-1, -1}},
                    Case{"a face that never speaks", {{0.2, 0}, {0.5, -1}, {0.8, 1}}, 2, {0, 2}},
                    Case{"a voice with no face", {{0.4, 1}}, 2, {-1, 0}},
                    Case{"one face for two voices", {{0.5, 0}}, 2, {0, -1}}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name = info.param.name;
        for (auto& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

// The plan's notices name what the picture could not tell.
TEST(FaceFindings, NameTheVoicesLeftToTheirSeat)
{
    Diarization diarization;
    diarization.wideCamera = 3;
    diarization.segments = {{"SPEAKER_00", 1, "", 0.0, 20.0, 20.0, ""}, {"SPEAKER_01", 2, "", 20.0, 40.0, 20.0, ""}};
    const std::vector<bool> speech(4000, true);
    std::vector<std::string> notices;
    const auto none = framingByFace({true, kAspect, {}, {}}, {}, diarization, speech, notices);
    EXPECT_EQ(none.wideCamera, 3);
    EXPECT_TRUE(none.tracks.empty());
    ASSERT_EQ(none.voices.size(), 2u);
    EXPECT_EQ(none.voices[1].speaker, "SPEAKER_01");
    EXPECT_EQ(none.voices[1].track, 0);
    EXPECT_EQ(notices, std::vector<std::string>{"framing by seat: no faces found"});

    // One still face, seen throughout: a face, but no voice moves it.
    FaceObservations still{true, kAspect, {}, {}};
    for (double t = 0.0; t < 40.0; t += 0.5) still.frames.push_back({t, {{t, 0.5, 0.4, 0.2}}});
    for (double t = 0.0; t < 40.0; t += 1.0 / 12.0) still.motion.push_back({{t, 0.5, 0.4, 0.2}, 1.0});
    notices.clear();
    const auto unmoved = framingByFace(still, linkFaceTracks(still.frames, kAspect), diarization, speech, notices);
    EXPECT_EQ(unmoved.tracks.size(), 1u);
    EXPECT_EQ(notices, (std::vector<std::string>{"framing by seat: no face found for SPEAKER_00",
                                                 "framing by seat: no face found for SPEAKER_01"}));
}

} // namespace
} // namespace orvane::tessaly::test
