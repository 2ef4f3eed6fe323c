#include "PlanReader.h"
#include "ToolRun.h"
#include "TrueTurns.h"
#include "VoiceSeparation.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace orvane::tessaly::test {
namespace {

using nlohmann::json;

// The voice heard in the first seat sits on the right here, so a match by left-to-right order or
// by order of appearance would give both voices the wrong face.
constexpr const char* kEpisode = "tune-faces-two-right-wide";
constexpr double kNearX = 0.03;

// The true speaker each of the plan's voices follows: the one its shots overlap most.
std::map<std::string, int> trueSpeakerOfVoices(const json& plan, const std::vector<TrueTurn>& turns)
{
    std::map<std::string, std::map<int, double>> overlap;
    for (const auto& segment : plan["diarization"]["segments"]) {
        const double start = segment["start"], end = segment["end"];
        for (const auto& turn : turns)
            overlap[segment["speaker"]][turn.speaker] += std::max(0.0, std::min(end, turn.end) - std::max(start, turn.start));
    }
    std::map<std::string, int> result;
    for (const auto& [voice, bySpeaker] : overlap)
        result[voice] = std::max_element(bySpeaker.begin(), bySpeaker.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    return result;
}

// Each of the plan's voices has a track, and the track sits where its own true face is.
void expectEachVoiceOnItsOwnFace(const json& plan, const Episode& episode)
{
    const json& faces = plan["faces"];
    const json truth = json::parse(readFile(episode.truth()));
    const auto speakers = trueSpeakerOfVoices(plan, trueTurns(episode.truth()));
    ASSERT_EQ(faces["voices"].size(), truth["faces"].size());
    for (const auto& voice : faces["voices"]) {
        ASSERT_FALSE(voice["track"].is_null()) << voice.dump();
        const int speaker = speakers.at(voice["speaker"].get<std::string>());
        const auto own = std::find_if(truth["faces"].begin(), truth["faces"].end(), [&](const json& f) { return f["speaker"] == speaker; });
        ASSERT_NE(own, truth["faces"].end());
        const double trueX = (*own)["keys"][0]["box"][0];
        const auto track = std::find_if(faces["tracks"].begin(), faces["tracks"].end(), [&](const json& t) { return t["id"] == voice["track"]; });
        ASSERT_NE(track, faces["tracks"].end());
        ASSERT_FALSE((*track)["positions"].empty());
        for (const auto& position : (*track)["positions"]) EXPECT_NEAR(position[1].get<double>(), trueX, kNearX) << voice.dump();
    }
}

// A faces episode end to end: each voice's track sits where its own face is, the wide camera is
// the shot builder's, and a copy of the sound alone writes no faces at all.
TEST(FacePlan, EachVoiceFollowsItsOwnFace)
{
    const Episode episode = tuningEpisode(kEpisode);
    ORVANE_ASSERT_READY(episode.readiness);
    const std::string out = scratchDir("face-plan");
    const auto run = runTool({"analyze", episode.video("mixed"), "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.standardError.find("framing by seat"), std::string::npos) << run.standardError;
    EXPECT_NE(run.standardError.find("\ntiming faces "), std::string::npos) << run.standardError;

    const json plan = json::parse(readFile(out + "/plan.json"));
    ASSERT_TRUE(plan.contains("faces"));
    EXPECT_EQ(plan["faces"]["wide_camera"], 3);
    expectEachVoiceOnItsOwnFace(plan, episode);

    // Without a picture the plan keeps its old keys only.
    ASSERT_TRUE(commandAvailable("ffmpeg"));
    const std::string sound = scratchDir("face-plan-sound") + "/sound.m4a";
    ASSERT_EQ(shell("ffmpeg -v error -y -i " + quoted(episode.video("mixed")) + " -t 8 -vn -c:a copy " + quoted(sound)), 0);
    const std::string soundOut = scratchDir("face-plan-sound-out");
    const auto soundRun = runTool({"analyze", sound, "--out", soundOut});
    ASSERT_EQ(soundRun.exitCode, 0) << soundRun.standardError;
    EXPECT_FALSE(json::parse(readFile(soundOut + "/plan.json")).contains("faces"));
    EXPECT_EQ(soundRun.standardError.find("framing by seat"), std::string::npos);
}

// Two people with nearly the same voice: the sound alone hears one (the picture skipped), but their
// mouths take turns, so the plan has two speakers, each shown on a camera of their own through
// every turn and framed on their own face.
TEST(FacePlan, AlikeVoicesAreToldApartByTheirMouths)
{
    const Episode episode = tuningEpisode("tune-faces-alike");
    ORVANE_ASSERT_READY(episode.readiness);
    const std::string soundOnlyOut = scratchDir("face-alike-sound-only");
    const auto soundOnly = runTool({"analyze", episode.video("mixed"), "--out", soundOnlyOut}, {"TESSALY_SKIP_FACES=1"});
    ASSERT_EQ(soundOnly.exitCode, 0) << soundOnly.standardError;
    const json soundOnlyPlan = json::parse(readFile(soundOnlyOut + "/plan.json"));
    EXPECT_EQ(soundOnlyPlan["diarization"]["speaker_count"], 1);
    EXPECT_FALSE(soundOnlyPlan["diarization"]["separation"].contains("split_by_faces"));

    const std::string out = scratchDir("face-alike");
    const auto run = runTool({"analyze", episode.video("mixed"), "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    const std::string bytes = readFile(out + "/plan.json");
    const auto plan = readAnalysisPlan(bytes);
    ASSERT_TRUE(plan.ok()) << plan.error().message;
    EXPECT_EQ(plan->diarization.speakerCount, 2);
    ASSERT_TRUE(plan->diarization.separation.has_value());
    EXPECT_EQ(plan->diarization.separation->speakers, 2);
    EXPECT_EQ(plan->diarization.separation->splitByFaces, 1);
    EXPECT_EQ(voiceSeparationNote(plan->diarization.separation).value_or(""), "speakers: 2 (voices told apart by their faces)");
    expectOneCameraPerSpeaker(trueTurns(episode.truth()), plan->diarization.segments, 1.0);
    expectEachVoiceOnItsOwnFace(json::parse(bytes), episode);
    EXPECT_EQ(run.standardError.find("found: one speaker"), std::string::npos) << run.standardError;
}

} // namespace
} // namespace orvane::tessaly::test
