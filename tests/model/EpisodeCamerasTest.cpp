/*
 * Tests how an episode's sources become cameras and how speaker turns are mapped onto them. A set
 * with one camera and a sound does not count as camera files, and cameraFile then gives nothing.
 * With two or more cameras, cameraFile(set, n) finds a camera entry with sound sources skipped,
 * and coversEpisodeTime tells whether a file has a picture at an episode time. coverStoppedCameras
 * splits turns so any stretch where the chosen camera has no picture goes to another camera.
 * assignVoiceToCamera moves one speaker's turns to a new camera and covers the result again.
 */
#include "EpisodeCameras.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// The offset places the file on the episode clock and driftPpm stretches its running time;
// duration is the file's own length in seconds.
EpisodeSource camera(const char* path, double offset, double duration, double driftPpm = 0.0)
{
    return EpisodeSource{path, SourceKind::camera, {offset, driftPpm}, 1.0, duration};
}

CameraSwitchSegment turn(const char* speaker, std::int64_t camera, double start, double end)
{
    return CameraSwitchSegment{speaker, camera, "CAM " + std::to_string(camera), start, end, end - start, ""};
}

struct Piece {
    std::int64_t camera;
    double start;
    double end;
};

// Besides camera and ends, each piece's duration must equal its end minus start, so split pieces
// must recompute their durations.
void expectPieces(const std::vector<CameraSwitchSegment>& segments, const std::vector<Piece>& pieces)
{
    ASSERT_EQ(segments.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        EXPECT_EQ(segments[i].camera, pieces[i].camera);
        EXPECT_NEAR(segments[i].start, pieces[i].start, 1e-9);
        EXPECT_NEAR(segments[i].end, pieces[i].end, 1e-9);
        EXPECT_NEAR(segments[i].duration, pieces[i].end - pieces[i].start, 1e-9);
    }
}

TEST(EpisodeCameras, CamerasAreFilesOnlyFromTwoCameraFiles)
{
    const std::vector<EpisodeSource> oneCameraAndMic{camera("/a/wide.mp4", 0, 60),
                                                     {"/a/mic.wav", SourceKind::sound, {}, 1.0, 60}};
    EXPECT_FALSE(camerasAreFiles(oneCameraAndMic));
    EXPECT_EQ(cameraFile(oneCameraAndMic, 1), nullptr);

    const std::vector<EpisodeSource> set{camera("/a/wide.mp4", 0, 60), {"/a/mic.wav", SourceKind::sound, {}, 1.0, 60},
                                         camera("/a/close1.mp4", 2.37, 50)};
    ASSERT_TRUE(camerasAreFiles(set));
    EXPECT_EQ(cameraFile(set, 2), &set[2]);
    EXPECT_EQ(cameraFile(set, 3), nullptr);
    // close1 starts at 2.37 and runs 50 s, so it covers 2.37 but not 52.37: the end is excluded.
    EXPECT_EQ(cameraFileLabel(set, 2), "CAM 2 \u00B7 close1");
    EXPECT_TRUE(coversEpisodeTime(set[2], 2.37));
    EXPECT_FALSE(coversEpisodeTime(set[2], 52.37));
}

TEST(EpisodeCameras, StoppedCameraIsCoveredByTheFirstWithAPicture)
{
    // Camera 2 starts at 10 s and stops at 30 s; camera 3 (drifting) runs from 5 s to 45.0045 s.
    const std::vector<EpisodeSource> set{camera("/a/wide.mp4", 0, 40), camera("/a/close1.mp4", 10, 20),
                                         camera("/a/close2.mp4", 5, 40, 112.5)};
    const std::vector<CameraSwitchSegment> segments{turn("SPEAKER_00", 2, 0, 20), turn("SPEAKER_01", 3, 20, 35),
                                                    turn("SPEAKER_00", 2, 35, 50)};
    const auto covered = coverStoppedCameras(segments, set);
    // Camera 2 has no picture before 10 or after 30. Its first turn gives 0–10 to camera 1. Its
    // last turn goes to camera 1 until 40, to camera 3 until 45.0045, then back to camera 1 where
    // no file has a picture.
    expectPieces(covered, {{1, 0, 10}, {2, 10, 20}, {3, 20, 35}, {1, 35, 40}, {3, 40, 45.0045}, {1, 45.0045, 50}});
    // A moved piece keeps its speaker and gets a label naming camera 1 and the speaker, while an
    // unmoved piece keeps its given label.
    EXPECT_EQ(covered[0].cameraLabel, "CAM 1 \u00B7 Speaker A");
    EXPECT_EQ(covered[0].speaker, "SPEAKER_00");
    EXPECT_EQ(covered[1].cameraLabel, "CAM 2");
    // Covering a covered list changes nothing.
    EXPECT_EQ(coverStoppedCameras(covered, set), covered);

    // Giving the voice back to camera 2 and then to camera 3 joins its pieces again first.
    const auto onThree = assignVoiceToCamera(covered, set, "SPEAKER_00", 3);
    // Camera 3 starts at 5, so only 0–5 falls back to camera 1. Pieces 5–20 and 20–35 stay
    // separate because they belong to different speakers.
    expectPieces(onThree, {{1, 0, 5}, {3, 5, 20}, {3, 20, 35}, {3, 35, 45.0045}, {1, 45.0045, 50}});
    EXPECT_EQ(onThree[1].speaker, "SPEAKER_00");
    EXPECT_EQ(onThree[1].cameraLabel, "CAM 3 \u00B7 Speaker A");
    EXPECT_EQ(onThree[2].speaker, "SPEAKER_01");
    // Moving the voice back to camera 2 restores the first covering exactly, so nothing from the
    // move to camera 3 survives.
    expectPieces(assignVoiceToCamera(onThree, set, "SPEAKER_00", 2),
                 {{1, 0, 10}, {2, 10, 20}, {3, 20, 35}, {1, 35, 40}, {3, 40, 45.0045}, {1, 45.0045, 50}});
}

TEST(EpisodeCameras, OnePictureEpisodesAreLeftAsTheyAre)
{
    const std::vector<CameraSwitchSegment> segments{turn("SPEAKER_00", 2, 0, 20), turn("SPEAKER_00", 2, 20, 30)};
    // With no sources, or a single camera, the turns come back unchanged even though camera 2 has
    // no file.
    EXPECT_EQ(coverStoppedCameras(segments, {}), segments);
    EXPECT_EQ(coverStoppedCameras(segments, {camera("/a/wide.mp4", 0, 10)}), segments);
}

} // namespace
} // namespace orvane
