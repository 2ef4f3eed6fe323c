/*
 * Tests buildShots, which turns per-frame speaker labels (100 frames a second) into camera shots
 * that cover the whole duration. labelsOf lays (label, seconds) pieces end to end, and
 * expectContiguous checks that the shots tile [0, duration] with no gaps. The cases cover cuts
 * just before a new speaker, short answers and backchannels, crosstalk, more speakers than
 * close-up cameras, and silence. They also check rebuilding shots from labelsOfShots and naming
 * speakers with SpeakerOrder::byLabel.
 */
#include "ShotBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace orvane::tessaly {
namespace {

// Frame labels from (label, seconds) pieces laid end to end.
FrameLabels labelsOf(const std::vector<std::pair<int, double>>& pieces)
{
    FrameLabels labels;
    // Rounds to the nearest frame: 0.6 s gives 60 frames, 4.0 s gives 400.
    for (const auto& [label, seconds] : pieces) labels.insert(labels.end(), static_cast<std::size_t>(seconds * 100 + 0.5), label);
    return labels;
}

// The first shot starts at 0, the last ends at the duration, and each shot starts where the one
// before ends.
void expectContiguous(const Diarization& result, double durationSeconds)
{
    ASSERT_FALSE(result.segments.empty());
    EXPECT_DOUBLE_EQ(result.segments.front().start, 0.0);
    EXPECT_DOUBLE_EQ(result.segments.back().end, durationSeconds);
    for (std::size_t i = 1; i < result.segments.size(); ++i) EXPECT_DOUBLE_EQ(result.segments[i].start, result.segments[i - 1].end);
}

std::vector<std::int64_t> camerasOf(const Diarization& result)
{
    std::vector<std::int64_t> cameras;
    for (const auto& segment : result.segments) cameras.push_back(segment.camera);
    return cameras;
}

TEST(ShotBuilder, TurnsBecomeContiguousShotsCutJustBeforeEachNewSpeaker)
{
    // Silence, A for 5 s, a pause, B for 4 s, a pause, A for 3 s, silence to the end.
    const auto labels = labelsOf({{kNoSpeech, 1.0}, {7, 5.0}, {kNoSpeech, 0.6}, {3, 4.0}, {kNoSpeech, 0.4}, {7, 3.0}, {kNoSpeech, 2.0}});
    // The pieces add up to 16 s: silence to 1.0, A to 6.0, a pause to 6.6, B to 10.6, a pause to
    // 11.0, A to 14.0, then silence. The silence at either end joins a neighbouring shot, so only
    // three shots remain.
    const auto result = buildShots(labels, 16.0);
    expectContiguous(result, 16.0);
    ASSERT_EQ(result.segments.size(), 3u);
    EXPECT_NEAR(result.segments[1].start, 6.5, 0.11); // B starts at 6.6
    EXPECT_NEAR(result.segments[2].start, 10.9, 0.11); // A is back at 11.0
    // Speaker label 7, heard first, gets camera 1 and SPEAKER_00; label 3 gets camera 2.
    EXPECT_EQ(camerasOf(result), (std::vector<std::int64_t>{1, 2, 1}));
    EXPECT_EQ(result.segments[0].speaker, "SPEAKER_00");
    EXPECT_EQ(result.segments[1].cameraLabel, "CAM 2 \u00B7 Speaker B");
    EXPECT_EQ(result.speakerCount, 2);
    EXPECT_EQ(result.cameraSwitches, 2);
}

TEST(ShotBuilder, BackchannelsStayOnTheSpeakerAndLongCrosstalkGoesWide)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> pieces;
        std::vector<std::int64_t> cameras;
    };
    const std::vector<Case> cases = {
        {"a 0.5 s yeah inside a turn", {{0, 4.0}, {1, 0.5}, {0, 4.0}, {1, 5.0}}, {1, 2}},
        {"a brief overlap", {{0, 4.0}, {kCrosstalk, 0.4}, {1, 5.0}}, {1, 2}},
        {"two seconds of both talking", {{0, 4.0}, {kCrosstalk, 2.0}, {1, 5.0}}, {1, 3, 2}},
        {"a shot shorter than the minimum", {{0, 4.0}, {kNoSpeech, 0.1}, {1, 0.85}, {kNoSpeech, 0.1}, {2, 5.0}}, {1, 2}},
        {"a one-second answer", {{0, 4.0}, {kNoSpeech, 0.3}, {1, 1.1}, {kNoSpeech, 0.3}, {0, 5.0}}, {1, 2, 1}},
        {"a 0.7 s answer closing the show", {{0, 4.0}, {kNoSpeech, 0.3}, {1, 0.7}, {kNoSpeech, 1.0}}, {1, 2}},
        {"a 0.7 s yeah inside a turn", {{0, 4.0}, {kNoSpeech, 0.3}, {1, 0.7}, {kNoSpeech, 0.3}, {0, 4.0}}, {1}},
        {"a click after the last turn", {{0, 4.0}, {kNoSpeech, 0.3}, {1, 0.3}, {kNoSpeech, 1.0}}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLabels labels = labelsOf(c.pieces);
        // The duration is taken from the frame count, so it matches the labels exactly: the first
        // case has 4 + 0.5 + 4 + 5 = 13.5 s, or 1350 frames.
        const double duration = static_cast<double>(labels.size()) / 100.0;
        const auto result = buildShots(labels, duration);
        expectContiguous(result, duration);
        EXPECT_EQ(camerasOf(result), c.cameras);
    }
}

TEST(ShotBuilder, SpeakersBeyondTheCloseUpCamerasShareTheWideShot)
{
    // Labels 4, 3 and 2 get close-up cameras 1 to 3. Labels 1 and 0 both fall to wide camera 4,
    // which makes one shot from 9.0 s, so there are four shots for five speakers.
    const auto result = buildShots(labelsOf({{4, 3.0}, {3, 3.0}, {2, 3.0}, {1, 3.0}, {0, 3.0}}), 15.0);
    EXPECT_EQ(result.speakerCount, 5);
    EXPECT_EQ(camerasOf(result), (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(result.segments.back().cameraLabel, "CAM 4 \u00B7 Wide");
    EXPECT_DOUBLE_EQ(result.segments.back().start, 9.0);
}

TEST(ShotBuilder, SilenceIsOneWideShot)
{
    const auto result = buildShots(FrameLabels(500, kNoSpeech), 5.0);
    expectContiguous(result, 5.0);
    EXPECT_EQ(result.speakerCount, 0);
    EXPECT_EQ(result.cameraSwitches, 0);
}

// Shots read back as frames build the same shots again; numbered by label, speakers already named
// keep their names and cameras when a new speaker (the highest label) speaks first.
TEST(ShotBuilder, ShotsReadBackAsFramesAndNumberedByLabel)
{
    const auto labels = labelsOf({{kNoSpeech, 1.0}, {0, 5.0}, {kNoSpeech, 0.6}, {1, 4.0}, {kCrosstalk, 1.5}, {1, 3.0}, {kNoSpeech, 2.0}});
    std::vector<bool> speech;
    // The speech mask is true wherever a frame carries any label but kNoSpeech, crosstalk
    // included.
    for (const int label : labels) speech.push_back(label != kNoSpeech);
    const auto shots = buildShots(labels, 17.1);
    // Turning the shots back into frame labels and building again must give the same segments.
    // 17.1 s is the sum of the pieces.
    EXPECT_EQ(buildShots(labelsOfShots(shots.segments, speech), 17.1).segments, shots.segments);

    const auto newFirst = labelsOf({{2, 3.0}, {kNoSpeech, 0.5}, {0, 4.0}, {kNoSpeech, 0.5}, {1, 4.0}});
    // By label, the new speaker 2 who speaks first is SPEAKER_02 on camera 3, labels 0 and 1 keep
    // cameras 1 and 2, and the wide shot moves to camera 4.
    const auto byLabel = buildShots(newFirst, 12.0, SpeakerOrder::byLabel);
    ASSERT_EQ(byLabel.segments.size(), 3u);
    EXPECT_EQ(byLabel.segments[0].speaker, "SPEAKER_02");
    EXPECT_EQ(byLabel.segments[1].speaker, "SPEAKER_00");
    EXPECT_EQ(camerasOf(byLabel), (std::vector<std::int64_t>{3, 1, 2}));
    EXPECT_EQ(byLabel.wideCamera, 4);
    // The default order numbers speakers by first appearance, so the same label 2 becomes
    // SPEAKER_00.
    EXPECT_EQ(buildShots(newFirst, 12.0).segments[0].speaker, "SPEAKER_00");
}

} // namespace
} // namespace orvane::tessaly
