// An episode recorded as several files in its project: the voices' cameras as edits (applied,
// saved, read back, kept over a re-analysis) and camera files gone missing since the analysis.
#include "MissingSources.h"
#include "PlanFixture.h"
#include "PlanReader.h"
#include "ProjectEditing.h"
#include "ProjectFile.h"
#include "VoiceCameras.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Three camera files: close1 starts 2.37 s late, close2 1.12 s early and stops at 38.88 s.
std::vector<EpisodeSource> threeCameras()
{
    return {{"/in/wide.mp4", SourceKind::camera, {}, 1.0, 60.0},
            {"/in/close1.mp4", SourceKind::camera, {2.37, 0.0}, 0.8, 57.63},
            {"/in/mic.wav", SourceKind::sound, {0.5, 0.0}, 0.9, 59.0},
            {"/in/close2.mp4", SourceKind::camera, {-1.12, 100.0}, 0.7, 40.0}};
}

StudioProject threeCameraEpisode()
{
    StudioProject project;
    project.durationSeconds = 60.0;
    project.sources = threeCameras();
    project.cameraSegments = {{"SPEAKER_00", 2, "CAM 2 \u00B7 Speaker A", 5.0, 20.0, 15.0, ""},
                              {"SPEAKER_01", 3, "CAM 3 \u00B7 Speaker B", 20.0, 35.0, 15.0, ""},
                              {"CROSSTALK", 1, "CAM 1 \u00B7 Wide", 35.0, 40.0, 5.0, ""},
                              {"SPEAKER_00", 2, "CAM 2 \u00B7 Speaker A", 40.0, 60.0, 20.0, ""}};
    project.hooks = {ViralHookClip(1, "First", 10.0, 30.0, 90, "", "", 1, {2, 3})};
    return project;
}

TEST(MultiCameraProject, AChosenCameraShowsEveryTurnOfTheVoiceAndTheHighlightsCountItsCuts)
{
    const StudioProject base = threeCameraEpisode();
    EXPECT_EQ(voiceCameras(base.cameraSegments), (std::vector<VoiceCamera>{{"SPEAKER_00", 2}, {"SPEAKER_01", 3}}));

    ProjectEdits edits = withVoiceCamera({}, "SPEAKER_01", 2);
    edits = withVoiceCamera(edits, "SPEAKER_01", 3);
    edits = withVoiceCamera(edits, "SPEAKER_00", 3);
    EXPECT_EQ(edits.voiceCameras, (std::vector<VoiceCamera>{{"SPEAKER_01", 3}, {"SPEAKER_00", 3}}))
        << "one choice per voice, the last one";

    const StudioProject shown = applyEdits(base, edits);
    // close2 stops at 38.88 s (40 s at +100 ppm, 1.12 s early): the last turn goes back to camera 1.
    EXPECT_EQ(voiceCameras(shown.cameraSegments), (std::vector<VoiceCamera>{{"SPEAKER_00", 1}, {"SPEAKER_01", 3}}));
    ASSERT_EQ(shown.cameraSegments.size(), 4u);
    EXPECT_EQ(shown.cameraSegments[0].camera, 3);
    EXPECT_EQ(shown.cameraSegments[0].cameraLabel, "CAM 3 \u00B7 Speaker A");
    EXPECT_EQ(shown.cameraSegments[3].camera, 1);
    EXPECT_EQ(shown.hooks[0].speakers, (std::vector<std::int64_t>{3}));
    EXPECT_EQ(shown.hooks[0].cameraCuts, 0);

    // One-file episodes have no cameras to choose: the edit changes nothing there.
    StudioProject oneFile = base;
    oneFile.sources.clear();
    EXPECT_EQ(applyEdits(oneFile, edits), oneFile);

    // A re-analysis keeps the choices whose voice and camera file it still has.
    StudioProject fewer = base;
    fewer.sources.pop_back();
    ProjectEdits withGone = withVoiceCamera(edits, "SPEAKER_09", 2);
    EXPECT_EQ(editsThatFit(withGone, base).voiceCameras, edits.voiceCameras);
    EXPECT_EQ(editsThatFit(withGone, fewer).voiceCameras, std::vector<VoiceCamera>{});
}

TEST(MultiCameraProject, VoiceCamerasAreSavedOnlyWhenChosenAndReadBackChecked)
{
    ProjectDocument document;
    document.recording = {"/in/ep.mov", 1, 2, std::nullopt, std::nullopt};
    document.plan = readAnalysisPlan(test::fullPlanJson().dump()).value();
    const std::string without = writeProjectDocument(document);
    EXPECT_EQ(without.find("voice_cameras"), std::string::npos);

    document.edits.voiceCameras = {{"SPEAKER_01", 2}, {"SPEAKER_00", 1}};
    const std::string with = writeProjectDocument(document);
    const auto read = readProjectDocument(with);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(*read, document);
    EXPECT_EQ(writeProjectDocument(*read), with);

    // The plan has two camera files (a third was refused).
    json broken = json::parse(with);
    broken["edits"]["voice_cameras"][0]["camera"] = 3;
    const auto refused = readProjectDocument(broken.dump());
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("edits.voice_cameras[0].camera: expected a camera file of the episode (1 to 2)"),
              std::string::npos)
        << refused.error().message;
}

TEST(MultiCameraProject, TurnsOfAMissingCameraFileShowOnAnotherCamera)
{
    const fs::path folder = fs::temp_directory_path() / ("orvane-missing-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::vector<EpisodeSource> sources = threeCameras();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        sources[i].path = (folder / fs::path(sources[i].path).filename()).string();
        if (i != 1 && i != 2) std::ofstream(sources[i].path) << "picture";
    }
    // close1 and the mic are gone; the recording itself is not the business of this check.
    EXPECT_EQ(missingSourceFiles(sources), (std::vector<std::string>{sources[1].path, sources[2].path}));
    const auto covered = coverMissingCameras(threeCameraEpisode().cameraSegments, sources, missingSourceFiles(sources));
    ASSERT_EQ(covered.size(), 4u);
    EXPECT_EQ(covered[0].camera, 1);
    EXPECT_EQ(covered[0].speaker, "SPEAKER_00");
    EXPECT_EQ(covered[1].camera, 3) << "a camera that is there keeps its turns";
    EXPECT_EQ(covered[3].camera, 1);
    EXPECT_EQ(coverMissingCameras(threeCameraEpisode().cameraSegments, sources, {}), threeCameraEpisode().cameraSegments);
    fs::remove_all(folder);
}

} // namespace
} // namespace orvane
