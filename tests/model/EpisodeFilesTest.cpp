/*
 * Tests an episode file set, which holds a recording, its angle cameras and its sounds, against
 * the analysis and its saved plans. episodeFilesProblem returns a message for sets the analysis
 * cannot take and nothing otherwise. planAnalysedFiles tells whether a plan was made from a set;
 * paths are compared after normalising, angle order is ignored, and roles and refused files count.
 * filesOfPlan rebuilds the set from a plan and its recording, and episodeFilesKey lists each file
 * with its role.
 */
#include "EpisodeFiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvane {
namespace {

EpisodeFiles threeCamerasAndAMic()
{
    // The fields are the recording, the angle paths and the sound paths, in that order.
    return {"/in/wide.mp4", {"/in/close1.mp4", "/in/close2.mp4"}, {"/in/mic.wav"}};
}

// The plan the tool writes for threeCamerasAndAMic with close2 refused.
CLIAnalyzePlan planWithCloseTwoRefused()
{
    // close2 appears only among the refused sources, so a fitting set must still include it.
    CLIAnalyzePlan plan;
    plan.sources = {{"/in/wide.mp4", SourceKind::camera, {}, 1.0, 60.0},
                    {"/in/close1.mp4", SourceKind::camera, {2.37, 0.0}, 0.8, 50.0},
                    {"/in/mic.wav", SourceKind::sound, {-1.12, 100.0}, 0.9, 62.0}};
    plan.refusedSources = {{"/in/close2.mp4", SourceKind::camera, "its sound matches nowhere"}};
    return plan;
}

TEST(EpisodeFiles, SetsTheAnalysisCannotTakeAreNamed)
{
    struct Case {
        const char* name;
        EpisodeFiles files;
        std::optional<std::string> problem;
    };
    // Cameras are the recording plus its angles: 1 + 5 = 6 is taken and 1 + 6 = 7 is refused. One
    // file alone is a plain recording, but adding a sound makes it a multi-camera set of 1.
    // Duplicates are found after normalising "/in/../in/wide.mp4", and the message names only the
    // file name.
    const Case cases[] = {
        {"one file", {"/in/wide.mp4", {}, {}}, std::nullopt},
        {"two cameras", {"/in/wide.mp4", {"/in/close1.mp4"}, {}}, std::nullopt},
        {"six cameras and sounds",
         {"/in/a.mp4", {"/in/b.mp4", "/in/c.mp4", "/in/d.mp4", "/in/e.mp4", "/in/f.mp4"}, {"/in/1.wav", "/in/2.wav"}},
         std::nullopt},
        {"one camera with a sound", {"/in/wide.mp4", {}, {"/in/mic.wav"}},
         "a multi-camera episode takes 2 to 6 camera files, not 1"},
        {"seven cameras",
         {"/in/a.mp4", {"/in/b.mp4", "/in/c.mp4", "/in/d.mp4", "/in/e.mp4", "/in/f.mp4", "/in/g.mp4"}, {}},
         "a multi-camera episode takes 2 to 6 camera files, not 7"},
        {"recording again as an angle", {"/in/wide.mp4", {"/in/../in/wide.mp4"}, {}}, "wide.mp4 is given twice"},
        {"a camera as a sound too", {"/in/wide.mp4", {"/in/close1.mp4"}, {"/in/close1.mp4"}}, "close1.mp4 is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(episodeFilesProblem(c.files), c.problem);
    }
}

TEST(EpisodeFiles, APlanFitsOnlyTheSetItWasMadeFrom)
{
    const CLIAnalyzePlan plan = planWithCloseTwoRefused();
    struct Case {
        const char* name;
        EpisodeFiles files;
        bool fits;
    };
    // Angle order does not matter, but roles do: the mic given as a camera, or a different file as
    // the recording, breaks the fit.
    const Case cases[] = {
        {"the same set", threeCamerasAndAMic(), true},
        {"written another way", {"/in/./wide.mp4", {"/in/close1.mp4", "/x/../in/close2.mp4"}, {"/in/mic.wav"}}, true},
        {"the recording alone", {"/in/wide.mp4", {}, {}}, false},
        {"cameras in another order", {"/in/wide.mp4", {"/in/close2.mp4", "/in/close1.mp4"}, {"/in/mic.wav"}}, true},
        {"one file fewer", {"/in/wide.mp4", {"/in/close1.mp4", "/in/close2.mp4"}, {}}, false},
        {"one file more", {"/in/wide.mp4", {"/in/close1.mp4", "/in/close2.mp4"}, {"/in/mic.wav", "/in/mic2.wav"}}, false},
        {"the mic as a camera", {"/in/wide.mp4", {"/in/close1.mp4", "/in/close2.mp4", "/in/mic.wav"}, {}}, false},
        {"another recording", {"/in/close1.mp4", {"/in/wide.mp4", "/in/close2.mp4"}, {"/in/mic.wav"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planAnalysedFiles(plan, c.files), c.fits);
    }
    // A one-file plan is one recording's analysis only.
    EXPECT_TRUE(planAnalysedFiles(CLIAnalyzePlan{}, {"/in/wide.mp4", {}, {}}));
    EXPECT_FALSE(planAnalysedFiles(CLIAnalyzePlan{}, threeCamerasAndAMic()));

    // The set read back from a plan is one the plan fits, refused files included.
    const EpisodeFiles again = filesOfPlan(plan, "/in/wide.mp4");
    // The refused close2 returns among the angles after close1.
    EXPECT_EQ(again.angles, (std::vector<std::filesystem::path>{"/in/close1.mp4", "/in/close2.mp4"}));
    EXPECT_EQ(again.sounds, (std::vector<std::filesystem::path>{"/in/mic.wav"}));
    EXPECT_TRUE(planAnalysedFiles(plan, again));
}

TEST(EpisodeFiles, TheKeyNamesEveryFileWithItsRole)
{
    // One line per file, as role then path, in recording, angle, sound order, so moving close2
    // from angle to sound changes the key.
    EXPECT_EQ(episodeFilesKey(threeCamerasAndAMic()),
              "camera /in/wide.mp4\nangle /in/close1.mp4\nangle /in/close2.mp4\nsound /in/mic.wav\n");
    EpisodeFiles asSound = threeCamerasAndAMic();
    asSound.angles.pop_back();
    asSound.sounds.push_back("/in/close2.mp4");
    EXPECT_NE(episodeFilesKey(asSound), episodeFilesKey(threeCamerasAndAMic()));
}

} // namespace
} // namespace orvane
