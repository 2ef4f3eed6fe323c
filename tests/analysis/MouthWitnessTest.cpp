#include "MouthWitness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace orvane::tessaly::test {
namespace {

constexpr double kSeconds = 60.0;
constexpr double kSampleSeconds = 1.0 / 12.0;
constexpr float kSpeechDb = -20.0f;
constexpr float kPauseDb = -60.0f;

std::size_t frameAt(double t) { return static_cast<std::size_t>(std::llround(t / kFrameSeconds)); }

// Who speaks when: `person` 0 or 1, each with a face of their own unless the case hides it.
struct Turn {
    int person = 0;
    double start = 0.0;
    double end = 0.0;
    int heardAs = -1; // the sound's voice for this turn when it is not the person's usual one
};

// Turns of `seconds` from 0.5 s on, with 0.4 s pauses: the second person takes the last of every
// `every` turns, the first the others.
std::vector<Turn> conversation(double seconds, int every)
{
    std::vector<Turn> turns;
    int index = 0;
    for (double t = 0.5; t + seconds <= kSeconds; t += seconds + 0.4, ++index)
        turns.push_back({index % every == every - 1 ? 1 : 0, t, t + seconds});
    return turns;
}

struct Recording {
    FrameLabels labels;
    std::vector<std::vector<MouthMotion>> mouths;
    std::vector<float> levelsDb;
};

enum class Faces { both, firstOnly, firstAndStill, bothMoveAlways };

// The sound's labels (`voiceOf` each person), the levels, and mouth motion twelve times a second:
// a mouth moves while its own person speaks, every box shimmers a little.
Recording record(const std::vector<Turn>& turns, std::vector<int> voiceOf, Faces faces)
{
    const std::size_t frames = frameAt(kSeconds);
    Recording recording{FrameLabels(frames, kNoSpeech), {}, std::vector<float>(frames, kPauseDb)};
    for (const auto& turn : turns)
        for (std::size_t f = frameAt(turn.start); f < frameAt(turn.end); ++f) {
            recording.labels[f] = turn.heardAs >= 0 ? turn.heardAs : voiceOf[static_cast<std::size_t>(turn.person)];
            recording.levelsDb[f] = kSpeechDb;
        }
    const auto speaking = [&](int person, double t) {
        for (const auto& turn : turns)
            if (turn.person == person && t >= turn.start && t < turn.end) return true;
        return false;
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<double> shimmer(0.0, 0.6);
    std::uniform_real_distribution<double> talking(6.0, 20.0);
    const int shown = faces == Faces::firstOnly ? 1 : 2;
    for (int person = 0; person < shown; ++person) {
        const double x = person == 0 ? 0.3 : 0.7;
        std::vector<MouthMotion> samples;
        for (double t = 0.0; t < kSeconds; t += kSampleSeconds) {
            const bool moves = faces == Faces::bothMoveAlways ? speaking(0, t) || speaking(1, t)
                               : faces == Faces::firstAndStill && person == 1 ? false
                                                                             : speaking(person, t);
            samples.push_back({{t, x, 0.5, 0.2}, moves ? talking(random) : shimmer(random)});
        }
        recording.mouths.push_back(std::move(samples));
    }
    return recording;
}

// The labels each person's speech ended up with.
std::vector<std::set<int>> labelsOfPeople(const FrameLabels& labels, const std::vector<Turn>& turns)
{
    std::vector<std::set<int>> result(2);
    for (const auto& turn : turns)
        for (std::size_t f = frameAt(turn.start); f < frameAt(turn.end); ++f)
            result[static_cast<std::size_t>(turn.person)].insert(labels[f]);
    return result;
}

TEST(MouthWitness, SplitsAVoiceOnlyWhenTwoMouthsClearlyTakeTurnsInIt)
{
    struct Case {
        const char* name;
        std::vector<Turn> turns;
        std::vector<int> voiceOf; // the sound's voice of each person
        Faces faces;
        bool splits;
    };
    const std::vector<Case> cases = {
        {"two people, one voice, mouths taking turns", conversation(3.0, 2), {0, 0}, Faces::both, true},
        {"the second person a quarter of the time", conversation(3.0, 4), {0, 0}, Faces::both, true},
        {"the picture agrees with the sound", conversation(3.0, 2), {0, 1}, Faces::both, false},
        {"one face in the picture", conversation(3.0, 2), {0, 0}, Faces::firstOnly, false},
        {"a second face that never speaks", conversation(3.0, 2), {0, 0}, Faces::firstAndStill, false},
        {"both mouths move through all the speech", conversation(3.0, 2), {0, 0}, Faces::bothMoveAlways, false},
        {"the second person speaks only 3 s", {{0, 0.5, 20.0}, {1, 20.4, 23.4}, {0, 23.8, 50.0}}, {0, 0}, Faces::both, false},
        {"a short exchange of 4 s each", {{0, 0.5, 2.5}, {1, 2.9, 4.9}, {0, 5.3, 7.3}, {1, 7.7, 9.7}}, {0, 0}, Faces::both, false},
        {"the second mouth speaks for another voice too",
         {{0, 0.5, 6.0}, {1, 6.4, 12.0, 0}, {0, 12.4, 18.0}, {1, 18.4, 24.0, 0}, {0, 24.4, 30.0}, {1, 30.4, 45.0}, {0, 45.4, 55.0}},
         {0, 1}, Faces::both, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recording recording = record(c.turns, c.voiceOf, c.faces);
        const FrameLabels before = recording.labels;
        const int split = splitVoicesByMouths(recording.labels, recording.mouths, recording.levelsDb, {});
        if (!c.splits) {
            EXPECT_EQ(split, 0);
            EXPECT_EQ(recording.labels, before);
            continue;
        }
        EXPECT_EQ(split, 1);
        // Each person's speech has one label of its own; the one who speaks more keeps the voice's.
        const auto people = labelsOfPeople(recording.labels, c.turns);
        EXPECT_EQ(people[0], std::set<int>{0});
        EXPECT_EQ(people[1], std::set<int>{1});
    }
}

// One run of speech with no pause where the first person hands over to the second: it is cut at a
// quiet frame between words, and not at a quiet frame inside a word.
TEST(MouthWitness, CutsARunWhereTheMovingMouthChangesOnlyBetweenWords)
{
    struct Case {
        const char* name;
        double quietAt;          // a 50 ms dip in the level
        std::vector<Word> words; // around the hand-over at 31.9 s
        double expectedCut;      // -1: the run stays whole
    };
    const std::vector<Case> cases = {
        {"a dip between words", 31.85, {{"so", 31.4, 31.85}, {"well", 31.9, 32.3}}, 31.85},
        {"a dip with no words known", 31.85, {}, 31.85},
        {"the only dip inside a word", 31.85, {{"anyway", 31.6, 32.2}}, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A conversation, and in its middle one run: the first person to 31.9 s, the second after.
        auto turns = conversation(3.0, 2);
        std::erase_if(turns, [](const Turn& t) { return t.end > 28.0 && t.start < 36.0; });
        turns.push_back({0, 28.5, 31.9});
        turns.push_back({1, 31.9, 35.5});
        Recording recording = record(turns, {0, 0}, Faces::both);
        for (std::size_t f = frameAt(c.quietAt); f < frameAt(c.quietAt + 0.05); ++f) recording.levelsDb[f] = kSpeechDb - 15.0f;

        ASSERT_EQ(splitVoicesByMouths(recording.labels, recording.mouths, recording.levelsDb, c.words), 1);
        std::set<int> run;
        for (std::size_t f = frameAt(28.5); f < frameAt(35.5); ++f) run.insert(recording.labels[f]);
        if (c.expectedCut < 0) {
            EXPECT_EQ(run.size(), 1u);
            continue;
        }
        // Whichever person kept the voice's label: the first's up to the cut, the second's after.
        const int first = recording.labels[frameAt(29.0)];
        const int second = recording.labels[frameAt(35.0)];
        EXPECT_NE(first, second);
        EXPECT_EQ(recording.labels[frameAt(c.expectedCut) - 1], first);
        EXPECT_EQ(recording.labels[frameAt(c.expectedCut) + 5], second);
    }
}

} // namespace
} // namespace orvane::tessaly::test
