// The studio's own clip export path: the job the view model builds from its switches, and one clip
// written through it.
#include "ClipExportJob.h"
#include "ExportTestMedia.h"
#include "StudioSettings.h"
#include "ViewModelTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

extern "C" {
#include <libavutil/log.h>
}

namespace orvane {
namespace {

using test::FakeStudio;
using test::segmentOf;

// Camera 2 speaks from 0.5 s to 2 s, camera 1 before and after; the highlight runs from 1 s to 3 s,
// over the turn at 2 s, with words on both sides of the turn and words outside the highlight.
StudioProject turnEpisode(const std::filesystem::path& recording)
{
    StudioProject project;
    project.title = "Turn";
    project.sourceURL = recording;
    project.durationSeconds = 4.0;
    project.hooks = {ViralHookClip(1, "Turn", 1.0, 3.0, 90, {}, {}, 1, {2, 1})};
    project.cameraSegments = {segmentOf(1, 0.0, 0.5), segmentOf(2, 0.5, 2.0), segmentOf(1, 2.0, 4.0)};
    project.words = {{"before", 0.6, 0.9},  {"turn", 1.2, 1.5}, {"taking", 1.5, 1.8},
                     {"now", 2.2, 2.5},     {"you", 2.5, 2.8},  {"after", 3.4, 3.7}};
    return project;
}

struct SwitchCase {
    const char* name;
    CropFramingMode mode;
    bool autoCameraCut;
    bool speakerTracking;
    bool captions;
    std::optional<qint64> lockedCamera;
    // The single export frames from the playhead (here at 2.5 s, camera 1); the batch from the
    // highlight's start (camera 2).
    bool playheadFraming;
    bool follows;
    std::int64_t camera;
    double cropCenterX;
};

// Every switch reaches the job, and only the switch's own part of it: following only for Single
// 9:16 with "Auto Camera Cut" and tracking on and no camera locked; the burned-in captions only with
// "Broadcast Captions"; subtitles, in the clip's seconds, and platform loudness always.
TEST(ClipExportJobTest, EachSwitchChangesItsOwnPartOfTheJob)
{
    const SwitchCase cases[] = {
        {"single, all on", CropFramingMode::single916, true, true, true, std::nullopt, false, true, 2, 0.66},
        {"single, captions off", CropFramingMode::single916, true, true, false, std::nullopt, false, true, 2, 0.66},
        {"single, Auto Camera Cut off", CropFramingMode::single916, false, true, true, std::nullopt, false, false, 1, 0.34},
        {"single, camera locked", CropFramingMode::single916, true, true, true, 1, false, false, 1, 0.34},
        {"single, tracking off", CropFramingMode::single916, true, false, true, std::nullopt, false, false, 2, 0.5},
        {"single, from the playhead", CropFramingMode::single916, true, true, true, std::nullopt, true, true, 1, 0.34},
        {"single, all off", CropFramingMode::single916, false, true, false, std::nullopt, false, false, 1, 0.34},
        {"split, all on", CropFramingMode::split2Up, true, true, true, std::nullopt, false, false, 2, 0.66},
        {"split, camera locked, captions off", CropFramingMode::split2Up, true, true, false, 1, false, false, 1, 0.34},
        {"wide, all on", CropFramingMode::wide, true, true, true, std::nullopt, false, false, 2, 0.66},
        {"wide, Auto Camera Cut and captions off", CropFramingMode::wide, false, true, false, std::nullopt, false,
         false, 1, 0.34},
    };
    const std::filesystem::path recording = "/shows/turn.mp4";
    const StudioProject episode = turnEpisode(recording);
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStudio studio;
        StudioViewModel& model = *studio.model;
        model.setProject(episode);
        model.setCropMode(c.mode);
        model.setEnableSortformer(c.autoCameraCut);
        model.setEnableMetalFaceTrack(c.speakerTracking);
        model.setEnableBroadcastCaptions(c.captions);
        model.setManualCameraOverride(c.lockedCamera);
        model.setPlayheadSeconds(2.5);

        const ClipExportJob job = makeClipExportJob(model, episode.hooks[0], "/clips/turn.mp4", c.playheadFraming);
        EXPECT_EQ(job.source, recording);
        EXPECT_EQ(job.mode, c.mode);
        EXPECT_EQ(job.startSeconds, 1.0);
        EXPECT_EQ(job.endSeconds, 3.0);
        EXPECT_EQ(job.camera, c.camera);
        EXPECT_DOUBLE_EQ(job.cropCenterX, c.cropCenterX);
        ASSERT_EQ(job.finishing.followSegments.has_value(), c.follows);
        if (c.follows) {
            EXPECT_EQ(*job.finishing.followSegments, episode.cameraSegments) << "in episode seconds";
        }
        ASSERT_EQ(job.subtitles.size(), 2u) << "the words inside the highlight only";
        EXPECT_EQ(job.subtitles[0].text(), "turn taking");
        EXPECT_NEAR(job.subtitles[0].start, 0.2, 1e-9);
        EXPECT_EQ(job.subtitles[1].text(), "now you");
        EXPECT_NEAR(job.subtitles[1].start, 1.2, 1e-9);
        EXPECT_EQ(job.finishing.captions, c.captions ? job.subtitles : std::vector<CaptionPhraseTiming>{});
        EXPECT_TRUE(job.finishing.normaliseLoudness) << "every studio export is brought to platform loudness";
        EXPECT_FALSE(job.refused.has_value());
    }
}

// An episode recorded as several camera files hands its files and the chosen camera to the export;
// a fixed cut sits in the middle of that camera's own picture instead of at a seat of one picture.
TEST(ClipExportJobTest, ACameraFileEpisodeHandsItsFilesAndCameraToTheExport)
{
    StudioProject episode = turnEpisode("/shows/wide.mp4");
    episode.sources = {{"/shows/wide.mp4", SourceKind::camera, {}, 1.0, 4.0},
                       {"/shows/close.mp4", SourceKind::camera, {-0.5, 20.0}, 0.9, 5.0},
                       {"/shows/mic.wav", SourceKind::sound, {0.2, 0.0}, 0.9, 4.0}};
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    model.setProject(episode);
    model.setEnableMetalFaceTrack(true);
    for (const CropFramingMode mode : {CropFramingMode::single916, CropFramingMode::wide}) {
        model.setCropMode(mode);
        const ClipExportJob job = makeClipExportJob(model, episode.hooks[0], "/clips/turn.mp4", false);
        EXPECT_EQ(job.source, std::filesystem::path("/shows/wide.mp4"));
        EXPECT_EQ(job.finishing.sources, episode.sources);
        EXPECT_EQ(job.finishing.camera, 2) << "the camera shown at the highlight's start";
        EXPECT_DOUBLE_EQ(job.cropCenterX, 0.5);
    }
}

// "Tighten" off, the job is the plain one; on, it carries the cut planner's pieces of the highlight,
// and the status names what they take out. The switch is remembered for the next run.
TEST(ClipExportJobTest, TightenAddsTheCutAndItsSummaryAndIsRemembered)
{
    StudioProject episode = turnEpisode("/shows/turn.mp4");
    // A filler between "turn" and "taking", and a second's pause before "now".
    episode.words = {{"turn", 1.0, 1.2}, {"um", 1.3, 1.45}, {"taking", 1.55, 1.8}, {"now", 2.8, 3.0}};
    QTemporaryDir temp;
    const QString iniFile = temp.filePath("settings.ini");
    {
        FakeStudio studio;
        StudioViewModel& model = *studio.model;
        model.setSettings(StudioSettings::atFile(iniFile));
        model.setProject(episode);
        ASSERT_FALSE(model.tightenCuts()) << "off until chosen";
        const ClipExportJob plain = makeClipExportJob(model, episode.hooks[0], "/clips/turn.mp4", false);
        EXPECT_TRUE(plain.finishing.pieces.empty());
        EXPECT_EQ(clipSavedStatus(plain, "Saved turn.mp4"), "Saved turn.mp4");

        model.setTightenCuts(true);
        const ClipExportJob tight = makeClipExportJob(model, episode.hooks[0], "/clips/turn.mp4", false);
        const TightenedCut cut = planTightenedCut(1.0, 3.0, episode.words, episode.cameraSegments, TightenSettings{});
        ASSERT_EQ(cut.pieces.size(), 3u);
        EXPECT_EQ(tight.finishing.pieces, cut.pieces);
        EXPECT_EQ(clipSavedStatus(tight, "Saved turn.mp4 (90 fps local)"),
                  "Saved turn.mp4 (90 fps local). Removed 1 pause and 1 filler word (0.9 s)");
        EXPECT_EQ(tight.subtitles, plain.subtitles) << "moved onto the cut only once the frames are known";
    }
    // The rail's "before → after" length is the cut's.
    EXPECT_NEAR(cutClipSeconds(episode, episode.hooks[0], true), 2.0 - 0.15 - 0.75, 1e-9);
    EXPECT_NEAR(cutClipSeconds(episode, episode.hooks[0], false), 2.0, 1e-9);
    FakeStudio next;
    next.model->setSettings(StudioSettings::atFile(iniFile));
    EXPECT_TRUE(next.model->tightenCuts());
}

// Deleted words leave every clip that holds them, with Tighten off too, and the status says so;
// a clip without them stays the plain one.
TEST(ClipExportJobTest, DeletedWordsAreCutOutWithTightenOff)
{
    StudioProject episode = turnEpisode("/shows/turn.mp4");
    episode.deletedWords = {{1.5, 1.8}}; // "taking"
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    model.setProject(episode);
    ASSERT_FALSE(model.tightenCuts());
    const ClipExportJob job = makeClipExportJob(model, episode.hooks[0], "/clips/turn.mp4", false);
    ASSERT_EQ(job.finishing.pieces.size(), 2u);
    // The word goes with the pause it leaves (0.4 s before "now"), shortened to a quarter second.
    EXPECT_DOUBLE_EQ(job.finishing.pieces[0].end, 1.5);
    EXPECT_NEAR(job.finishing.pieces[1].start, 1.95, 1e-9);
    EXPECT_TRUE(clipSavedStatus(job, "Saved turn.mp4")
                    .startsWith("Saved turn.mp4. Removed 0 pauses, 0 filler words and 1 deleted word ("));

    episode.deletedWords = {{3.4, 3.7}}; // "after", outside the highlight
    model.setProject(episode);
    const ClipExportJob untouched = makeClipExportJob(model, episode.hooks[0], "/clips/turn.mp4", false);
    EXPECT_TRUE(untouched.finishing.pieces.empty());
    EXPECT_FALSE(untouched.tightenSummary.has_value());
}

// With the analysis' faces the preview's aim, the job's cut and the monitors' shots all take the
// shown speaker's face (the first voice sits right, the second left, unlike the seats); where the
// analysis found no faces everything aims by seat and says so.
TEST(ClipExportJobTest, WithFacesThePreviewTheJobAndTheMonitorsAimAtTheSameFace)
{
    StudioProject episode = turnEpisode("/shows/turn.mp4");
    episode.faces = FacePlan{3,
                             {{1, {{0.0, 0.8, 0.4, 0.2}}}, {2, {{0.0, 0.25, 0.4, 0.1}}}},
                             {{"SPEAKER_00", 1}, {"SPEAKER_01", 2}},
                             16.0 / 9.0};
    FakeStudio studio;
    StudioViewModel& model = *studio.model;
    model.setProject(episode);
    model.setPlayheadSeconds(2.5);
    ASSERT_EQ(model.activeCamera(), 1);
    ASSERT_TRUE(model.activeCropAim().has_value());
    EXPECT_DOUBLE_EQ(model.activeCropCenterX(), 0.8);

    const ClipExportJob job = makeClipExportJob(model, episode.hooks[0], "/clips/turn.mp4", true);
    ASSERT_TRUE(job.finishing.fixedAim.has_value());
    EXPECT_EQ(*job.finishing.fixedAim, *model.activeCropAim());
    EXPECT_DOUBLE_EQ(job.cropCenterX, 0.8);
    ASSERT_TRUE(job.finishing.followSegments.has_value());
    const auto second = job.finishing.faces.aimForCamera(2, 1.0);
    EXPECT_EQ(second, model.cameraAimAt(2, 1.0));
    EXPECT_DOUBLE_EQ(second.face.centerX, 0.25);
    EXPECT_TRUE(faceFramingNotes(episode.faces).empty());
    FacePlan oneVoiceless = *episode.faces;
    oneVoiceless.voices[1].track.reset();
    EXPECT_EQ(faceFramingNotes(oneVoiceless), std::vector<std::string>{"framing by seat: no face found for SPEAKER_01"});

    episode.faces = FacePlan{3, {}, {{"SPEAKER_00", std::nullopt}, {"SPEAKER_01", std::nullopt}}, 16.0 / 9.0};
    model.setProject(episode);
    EXPECT_FALSE(model.activeCropAim().has_value());
    EXPECT_DOUBLE_EQ(model.activeCropCenterX(), 0.34);
    EXPECT_EQ(faceFramingNotes(episode.faces), std::vector<std::string>{"framing by seat: no faces found"});
}

// One clip written through the studio's path with every switch on, from a highlight that starts a
// second into the recording: the crop glides at the turn, the captions show in the clip's own
// seconds, the subtitles lie beside the clip and the sound is at platform loudness.
TEST(ClipExportJobTest, WrittenClipFollowsTheTurnWithCaptionsSubtitlesAndLoudness)
{
    av_log_set_level(AV_LOG_ERROR);
    const auto folder = testmedia::scratchFolder("clip-export-job");
    const auto recording = folder / "turn.mp4";
    ASSERT_TRUE(testmedia::makeColumnRamp(recording, 640, 360, 4.0));

    FakeStudio studio;
    studio.model->setProject(turnEpisode(recording));
    const auto clip = folder / "turn-9x16.mp4";
    const ClipExportJob job = makeClipExportJob(*studio.model, studio.model->project().hooks[0], clip, false);
    const auto receipt = runClipExportJob(job, {});
    ASSERT_TRUE(receipt.ok()) << receipt.error().message;

    // The source column a crop centre shows: the 9:16 cut of a 640 x 360 picture is 202.5 columns wide.
    const auto columnFor = [](double centre) { return centre * (640.0 - 202.5) + 101.25; };
    EXPECT_NEAR(testmedia::rampColumnShown(clip, 0.1, 640), columnFor(0.66), 8.0)
        << "opens settled on camera 2, who speaks at its start";
    // The turn is at 2 s of the episode, 1 s into the clip; a clip read in episode seconds would
    // still be on camera 2 here.
    EXPECT_LT(testmedia::rampColumnShown(clip, 1.9, 640), columnFor(0.66) - 40.0) << "gliding to camera 1";

    EXPECT_EQ(testmedia::captionInkOverRamp(clip, 0.1), 0) << "no caption before the first word, 0.2 s into the clip";
    EXPECT_GT(testmedia::captionInkOverRamp(clip, 0.4), 200) << "\"turn taking\" is drawn";

    std::ifstream in(subtitlePathFor(clip), std::ios::binary);
    const std::string subtitles(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(subtitles.find("1\n00:00:00,200 --> "), std::string::npos) << subtitles;
    EXPECT_NE(subtitles.find("turn taking"), std::string::npos) << subtitles;
    EXPECT_NE(subtitles.find("2\n00:00:01,200 --> "), std::string::npos) << subtitles;
    EXPECT_EQ(subtitles.find("before"), std::string::npos) << subtitles;
    EXPECT_EQ(subtitles.find("after"), std::string::npos) << subtitles;

    const testmedia::LoudnessReading loudness = testmedia::measuredLoudness(clip);
    EXPECT_NEAR(loudness.integratedLufs, -14.0, 0.5) << "the source's tone is near -30 LUFS";
    EXPECT_LE(loudness.truePeakDbtp, -1.0);
}

} // namespace
} // namespace orvane
