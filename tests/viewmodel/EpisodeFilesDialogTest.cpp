// The multi-camera import dialog only lets a set the analysis can take through.
#include "EpisodeFilesDialog.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(EpisodeFilesDialog, ImportWaitsForASetTheAnalysisCanTake)
{
    // The dialog starts with no files, so import starts disabled.
    EpisodeFilesDialog dialog(QStringLiteral("Import Multi-Camera Episode"));
    EXPECT_FALSE(dialog.importButton().isEnabled());
    dialog.addCameraFiles({"/in/wide.mp4"});
    dialog.addSoundFiles({"/in/mic.wav"});
    EXPECT_FALSE(dialog.importButton().isEnabled()) << "one camera is not a multi-camera episode";

    dialog.addCameraFiles({"/in/close1.mp4"});
    EXPECT_TRUE(dialog.importButton().isEnabled());
    // The first camera file becomes the main path, later cameras become angles, and sound files
    // stay separate.
    EXPECT_EQ(dialog.files(), (EpisodeFiles{"/in/wide.mp4", {"/in/close1.mp4"}, {"/in/mic.wav"}}));

    dialog.addCameraFiles({"/in/2.mp4", "/in/3.mp4", "/in/4.mp4", "/in/5.mp4", "/in/6.mp4"});
    // Seven camera files in all disable import again, so a set has an upper limit as well as a
    // lower one.
    EXPECT_FALSE(dialog.importButton().isEnabled());
}

} // namespace
} // namespace orvane
