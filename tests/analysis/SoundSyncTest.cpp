#include "AlignedSound.h"
#include "AudioDecoder.h"
#include "EpisodeSync.h"
#include "Levels.h"
#include "PlanReader.h"
#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>

namespace orvane::tessaly::test {
namespace {

constexpr double kOffsetToleranceSeconds = 0.005;
constexpr double kDriftTolerancePpm = 20.0;

// Decodes every file of the set as the tool does, places them and compares with the truth.
void expectPlacedAsTheTruthSays(const AngleSet& set)
{
    const auto truth = nlohmann::json::parse(readFile(set.truth()));
    const auto& files = truth.at("files");
    std::vector<DecodedAudio> decoded;
    for (const auto& file : files) {
        Progress unseen(nullptr);
        auto audio = decodeAudio(set.file(file.at("name")), unseen);
        ASSERT_TRUE(audio.ok()) << audio.error().message;
        decoded.push_back(std::move(audio.value()));
    }
    std::vector<std::span<const float>> sounds;
    for (const auto& audio : decoded) sounds.emplace_back(audio.mix);
    const auto synced = syncEpisode(sounds);
    ASSERT_EQ(synced.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& file = files[i];
        const std::string name = file.at("name");
        const auto& found = synced[i];
        std::printf("%s %s: placed %d offset %.5f (truth %.5f) drift %.1f (truth %.1f) confidence %.2f %s\n", set.name.c_str(),
                    name.c_str(), found.placed, found.clock.offsetSeconds, file.at("offset_s").get<double>(),
                    found.clock.driftPpm, file.at("drift_ppm").get<double>(), found.confidence, found.refusal.c_str());
        if (!file.at("placed").get<bool>()) {
            EXPECT_FALSE(found.placed) << name << " shares no sound, yet was placed at " << found.clock.offsetSeconds;
            EXPECT_FALSE(found.refusal.empty()) << name;
            continue;
        }
        ASSERT_TRUE(found.placed) << name << ": " << found.refusal;
        EXPECT_NEAR(found.clock.offsetSeconds, file.at("offset_s").get<double>(), kOffsetToleranceSeconds) << name;
        EXPECT_NEAR(found.clock.driftPpm, file.at("drift_ppm").get<double>(), kDriftTolerancePpm) << name;
        EXPECT_GT(found.confidence, 0.0) << name;
        EXPECT_LE(found.confidence, 1.0) << name;
    }
}

class SoundSync : public testing::TestWithParam<std::string> {};

// Late and early starts, a camera stopped and restarted, a first file that stops early, drifting
// recorders, and a file that shares no sound with the rest.
TEST_P(SoundSync, PlacesEveryFileOnTheFirstFilesClockAsTheTruthSays)
{
    const AngleSet set = angleSet(GetParam());
    ORVANE_ASSERT_READY(set.readiness);
    expectPlacedAsTheTruthSays(set);
}

INSTANTIATE_TEST_SUITE_P(Tuning, SoundSync, testing::ValuesIn(angleSetNames("tuning")));

// The held-out half: never run while tuning; bench/sync/run-sync-bench runs it for the figures.
class SoundSyncHeldOut : public testing::TestWithParam<std::string> {};

TEST_P(SoundSyncHeldOut, DISABLED_PlacesEveryFileAsTheTruthSays)
{
    const AngleSet set = angleSet(GetParam(), true);
    ORVANE_ASSERT_READY(set.readiness);
    expectPlacedAsTheTruthSays(set);
}

INSTANTIATE_TEST_SUITE_P(HeldOut, SoundSyncHeldOut, testing::ValuesIn(angleSetNames("held-out")));

// The tool given two more cameras, a camera from elsewhere and two microphone files: the plan
// lists the files it placed on the first one's clock, the stranger is refused by name and the
// voices are told apart by the microphones.
TEST(SoundSyncTool, ListsThePlacedFilesRefusesTheStrangerAndListensToTheMicrophones)
{
    const AngleSet set = angleSet("tune-late-early");
    ORVANE_ASSERT_READY(set.readiness);
    const AngleSet elsewhere = angleSet("tune-unrelated");
    ORVANE_ASSERT_READY(elsewhere.readiness);
    const std::string stranger = std::filesystem::absolute(elsewhere.file("other.mp4")).lexically_normal().string();
    const std::string out = scratchDir("sync-tool");
    const auto run = runTool({"analyze", set.file("wide.mp4"), "--angle", set.file("close1.mp4"), "--angle", stranger,
                              "--angle", set.file("close2.mp4"), "--sound", set.file("mic1.wav"), "--sound",
                              set.file("mic2.wav"), "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_NE(run.standardError.find(" sync\n"), std::string::npos) << "a progress line for the stage";
    EXPECT_NE(run.standardError.find("\ntiming sync "), std::string::npos) << run.standardError;
    EXPECT_NE(run.standardError.find("diarization per-microphone"), std::string::npos) << run.standardError;
    EXPECT_NE(run.standardError.find("tessaly: refused " + stranger + ": its sound matches nowhere"), std::string::npos)
        << run.standardError;

    const auto plan = readAnalysisPlan(readFile(out + "/plan.json"));
    ASSERT_TRUE(plan.ok()) << plan.error().message;
    const auto truth = nlohmann::json::parse(readFile(set.truth())).at("files");
    ASSERT_EQ(plan->sources.size(), truth.size());
    for (std::size_t i = 0; i < truth.size(); ++i) {
        const auto& source = plan->sources[i];
        const std::string name = truth[i].at("name");
        EXPECT_EQ(std::filesystem::path(source.path).filename(), name);
        EXPECT_TRUE(std::filesystem::path(source.path).is_absolute()) << source.path;
        EXPECT_EQ(sourceKindName(source.kind), truth[i].at("kind").get<std::string>()) << name;
        EXPECT_NEAR(source.clock.offsetSeconds, truth[i].at("offset_s").get<double>(), kOffsetToleranceSeconds) << name;
        EXPECT_NEAR(source.clock.driftPpm, truth[i].at("drift_ppm").get<double>(), kDriftTolerancePpm) << name;
        EXPECT_GT(source.durationSeconds, 100.0) << name;
    }
    EXPECT_EQ(plan->sources[0].confidence, 1.0);
    ASSERT_EQ(plan->refusedSources.size(), 1u);
    EXPECT_EQ(plan->refusedSources[0].path, stranger);
    EXPECT_EQ(plan->refusedSources[0].kind, SourceKind::camera);
}

// The clean track lines up with the camera's own sound over its whole length: made from the
// camera itself, and made from a recorder 8 s early, 100 ppm fast and far clearer than the camera
// (then the clean track and the words come from it).
TEST(SoundSyncTool, TheCleanTrackIsOnTheVideosClockWhicheverSoundItIsMadeFrom)
{
    const AngleSet set = angleSet("tune-gap-drift");
    ORVANE_ASSERT_READY(set.readiness);
    Progress unseen(nullptr);
    auto video = decodeAudio(set.file("wide.mp4"), unseen);
    ASSERT_TRUE(video.ok()) << video.error().message;
    struct Case {
        const char* what;
        std::vector<std::string> further;
        const char* notice;
    };
    const Case cases[] = {
        {"the camera's own sound", {}, nullptr},
        {"the clearer recorder", {"--sound", set.file("recorder.wav")}, "recorder.wav; the clean track and the words come from it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = scratchDir("sync-clean-track");
        std::vector<std::string> arguments{"analyze", set.file("wide.mp4")};
        arguments.insert(arguments.end(), c.further.begin(), c.further.end());
        arguments.insert(arguments.end(), {"--out", out});
        const auto run = runTool(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.standardError;
        if (c.notice) EXPECT_NE(run.standardError.find(c.notice), std::string::npos) << run.standardError;

        auto clean = decodeAudio(out + "/clean.wav", unseen);
        ASSERT_TRUE(clean.ok()) << clean.error().message;
        EXPECT_NEAR(clean->media.durationSeconds, video->media.durationSeconds, 0.05);
        const auto synced = syncEpisode({std::span<const float>(video->mix), std::span<const float>(clean->mix)});
        ASSERT_TRUE(synced[1].placed) << synced[1].refusal;
        EXPECT_NEAR(synced[1].clock.offsetSeconds, 0.0, kOffsetToleranceSeconds);
        EXPECT_NEAR(synced[1].clock.driftPpm, 0.0, kDriftTolerancePpm);
    }
}

// A recorder 2 s early whose clock runs 100 ppm fast: its levels and samples land where the
// episode's clock puts them, the drift included, and nothing is made up outside the file.
TEST(AlignedSound, PutsAFilesSoundOnTheEpisodeClock)
{
    const SourceClock clock{-2.0, 100.0};
    std::vector<float> levels(100000);
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<float>(i);
    const auto aligned = levelsOnEpisodeClock(levels, clock, 100000);
    // The middle of episode frame 90000 (900.005 s) is the file's 902.005 / 1.0001 = 901.915 s.
    EXPECT_FLOAT_EQ(aligned[90000], 90191.0f);
    EXPECT_FLOAT_EQ(aligned[0], 200.0f);
    EXPECT_FLOAT_EQ(aligned[99999], kSilenceDb) << "past the file's end";

    std::vector<float> ramp(16000 * 10);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 16000.0f;
    const auto samples = samplesOnEpisodeClock(ramp, SourceClock{1.0, 0.0}, 16000 * 12);
    EXPECT_FLOAT_EQ(samples[8000], 0.0f) << "before the file starts";
    EXPECT_NEAR(samples[16000 * 4], 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(samples[16000 * 11 + 10], 0.0f) << "after it ends";
}

} // namespace
} // namespace orvane::tessaly::test
