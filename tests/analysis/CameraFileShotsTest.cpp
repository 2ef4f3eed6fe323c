/*
 * Tests how speaker turns are laid onto camera files: first on hand-built sound levels, then by
 * running the tool on recorded angle sets. The level cases show how shotsOnCameraFiles picks a
 * camera. A close-up takes a voice only when it hears that voice louder than the other voice and
 * has sound at that moment. Crosstalk and every unclaimed voice go to the wide shot, camera 1. The
 * recorded sets compare the plan the tool writes with each set's truth files.
 */
#include "CameraFileShots.h"
#include "Levels.h"
#include "PlanReader.h"
#include "ToolRun.h"
#include "TrueTurns.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace orvane::tessaly::test {
namespace {

// Every turn comes in on camera 9 labelled "CAM 9", with its duration taken as end minus start;
// the test expects cameras 1 to 3 and their own labels on the shots that come out.
Segment turn(const char* speaker, double start, double end)
{
    return Segment{speaker, 9, "CAM 9", start, end, end - start, ""};
}

// Levels of 10 s of speech: SPEAKER_00 talks for 5 s, then SPEAKER_01; each camera hears each
// voice at the level given (kSilenceDb: the file has no sound then).
std::vector<float> hearing(float first, float second)
{
    // 1000 levels cover 10 s, so each level is 10 ms and index 500 is the 5 s change of speaker.
    std::vector<float> levels(1000, first);
    std::fill(levels.begin() + 500, levels.end(), second);
    return levels;
}

// In the first case file 2 hears the first voice at -20 dB against -34 for the second, so it takes
// SPEAKER_00. File 3 hears -22 against -36, so it takes SPEAKER_01. A close-up at -25 for both
// voices is louder than the wide shot but still loses both.
TEST(CameraFileShots, EachVoiceOnTheCloseUpThatHearsItAndTheRestOnTheWideShot)
{
    struct Case {
        const char* what;
        // The index into this list is the camera number minus one.
        std::vector<std::vector<float>> levels; // wide first
        std::int64_t cameraOfFirst;
        std::int64_t cameraOfSecond;
    };
    const Case cases[] = {
        {"a close-up each", {hearing(-30, -30), hearing(-20, -34), hearing(-36, -22)}, 2, 3},
        {"the close-ups in the other order", {hearing(-30, -31), hearing(-36, -22), hearing(-20, -34)}, 3, 2},
        {"a close-up that hears both alike shows neither", {hearing(-30, -30), hearing(-25, -25)}, 1, 1},
        {"a close-up that hears only the first voice", {hearing(-30, -30), hearing(-24, -33)}, 2, 1},
        {"a close-up with no sound then is not chosen", {hearing(-30, -30), hearing(kSilenceDb, kSilenceDb), hearing(-36, -22)}, 1, 3},
    };
    // Every frame counts as speech, so only the levels decide.
    const std::vector<bool> speech(1000, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Diarization diarization;
        // The two SPEAKER_00 turns meet at 2 s, and the crosstalk turn fills 5 to 5.2 s between
        // the voices.
        diarization.segments = {turn("SPEAKER_00", 0, 2), turn("SPEAKER_00", 2, 5), turn(kCrosstalkSpeaker, 5, 5.2),
                                turn("SPEAKER_01", 5.2, 10)};
        const auto shots = shotsOnCameraFiles(diarization, c.levels, speech).segments;
        ASSERT_EQ(shots.size(), 3u) << "one voice's neighbouring shots on one camera are joined";
        EXPECT_EQ(shots[0].camera, c.cameraOfFirst);
        EXPECT_EQ(shots[0].end, 5.0);
        // The first voice heard is named "Speaker A", joined to the camera name by a middle dot.
        EXPECT_EQ(shots[0].cameraLabel, "CAM " + std::to_string(c.cameraOfFirst) + " \u00B7 Speaker A");
        // The crosstalk turn always lands on the wide shot, whatever the close-ups hear.
        EXPECT_EQ(shots[1].camera, 1);
        EXPECT_EQ(shots[1].cameraLabel, "CAM 1 \u00B7 Wide");
        EXPECT_EQ(shots[2].camera, c.cameraOfSecond);
    }
}

// The tool given a wide shot and close-ups whose own sound is their speaker's microphone (and
// perhaps a recorder): every turn of a speaker is on that speaker's close-up wherever it has a
// picture.
void expectEachSpeakerOnTheirCloseUp(const AngleSet& set)
{
    const auto truth = nlohmann::json::parse(readFile(set.truth())).at("files");
    // The first file in the truth list is the main recording. Each later file is passed as a sound
    // file or as an extra angle, keeping the truth order.
    std::vector<std::string> arguments{"analyze", set.file(truth[0].at("name"))};
    for (std::size_t i = 1; i < truth.size(); ++i)
        arguments.insert(arguments.end(), {truth[i].at("kind") == "sound" ? "--sound" : "--angle", set.file(truth[i].at("name"))});
    const std::string out = scratchDir("camera-file-shots");
    arguments.insert(arguments.end(), {"--out", out});
    const auto run = runTool(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    const auto plan = readAnalysisPlan(readFile(out + "/plan.json"));
    ASSERT_TRUE(plan.ok()) << plan.error().message;
    ASSERT_EQ(plan->sources.size(), truth.size());

    const auto& shots = plan->diarization.segments;
    const auto crosstalk = trueCrosstalk(set.file("source.truth.json"));
    int checked = 0;
    for (const auto& turn : trueTurns(set.file("source.truth.json"))) {
        const double middle = 0.5 * (turn.start + turn.end);
        // Turns shorter than 1.5 s, and turns whose middle lies within 1 s of either end of the
        // recording, are too near an edge to judge a cut fairly.
        if (turn.end - turn.start < 1.5 || middle < 1.0 || middle >= plan->media.durationSeconds - 1.0) continue;
        if (std::any_of(crosstalk.begin(), crosstalk.end(), [&](const auto& c) { return c.first <= middle && middle < c.second; }))
            continue;
        // Cameras are numbered in the order of the camera files; sound files have none.
        std::int64_t closeUp = 0;
        std::int64_t camera = 0;
        std::size_t fileIndex = 0;
        for (std::size_t i = 0; i < truth.size(); ++i) {
            if (truth[i].at("kind") != "camera") continue;
            ++camera;
            if (truth[i].contains("shows") && truth[i].at("shows") == turn.speaker) {
                closeUp = camera;
                fileIndex = i;
            }
        }
        ASSERT_NE(closeUp, 0) << "speaker " << turn.speaker << " has a close-up";
        const auto& file = plan->sources[fileIndex];
        // fileIndex works in plan->sources only because the sizes were asserted equal above. Turns
        // outside that camera's picture, with 0.5 s kept at each end, are skipped.
        if (middle < file.clock.offsetSeconds + 0.5 || middle > file.clock.episodeTime(file.durationSeconds) - 0.5) continue;
        const auto shot = std::find_if(shots.begin(), shots.end(), [&](const auto& s) { return s.start <= middle && middle < s.end; });
        ASSERT_NE(shot, shots.end()) << "no shot at " << middle;
        EXPECT_EQ(shot->camera, closeUp) << "speaker " << turn.speaker << " at " << middle << ": " << shot->cameraLabel;
        ++checked;
    }
    std::printf("%s: %d turns checked\n", set.name.c_str(), checked);
    // More than ten checked turns keeps the skips above from leaving the test with nothing to
    // check.
    EXPECT_GT(checked, 10);
}

TEST(CameraFileShots, TheToolPutsEachSpeakerOnTheirOwnCloseUp)
{
    const AngleSet set = angleSet("tune-close-ups");
    ORVANE_ASSERT_READY(set.readiness);
    expectEachSpeakerOnTheirCloseUp(set);
}

// The held-out set: never run while tuning; bench/sync/run-sync-bench runs it for the figures.
TEST(CameraFileShotsHeldOut, DISABLED_TheToolPutsEachSpeakerOnTheirOwnCloseUp)
{
    // The DISABLED_ prefix keeps GoogleTest from running this unless disabled tests are asked for.
    const AngleSet set = angleSet("held-close-ups", true);
    ORVANE_ASSERT_READY(set.readiness);
    expectEachSpeakerOnTheirCloseUp(set);
}

} // namespace
} // namespace orvane::tessaly::test
