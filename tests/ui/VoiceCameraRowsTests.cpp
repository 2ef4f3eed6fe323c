// The inspector's camera per voice: shown only when the episode's cameras are files, listing every
// camera file, and a choice there is one undoable edit of the project.
#include "InspectorColumn.h"
#include "Ui2TestSupport.h"
#include "VoiceCameraRows.h"

#include <QComboBox>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace orvane {
namespace {

StudioProject threeCameraProject()
{
    StudioProject project = test::projectWith({test::segmentOf(2, 0, 30), test::segmentOf(3, 30, 60)}, 60);
    project.sources = {{"/in/wide.mp4", SourceKind::camera, {}, 1.0, 60.0},
                       {"/in/close1.mp4", SourceKind::camera, {2.37, 0.0}, 0.8, 60.0},
                       {"/in/mic.wav", SourceKind::sound, {}, 0.9, 60.0},
                       {"/in/close2.mp4", SourceKind::camera, {-1.12, 0.0}, 0.7, 70.0}};
    return project;
}

TEST(VoiceCameraRows, EachVoiceOfACameraFileEpisodeHasItsCameraToChoose)
{
    test::UiStudio studio;
    InspectorColumn column{studio.model};
    const int oneFileHeight = column.sizeHint().height();
    EXPECT_FALSE(column.voiceCameras().hasRows());

    studio.model.setProject(threeCameraProject());
    const auto& boxes = column.voiceCameras().cameraBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_GT(column.sizeHint().height(), oneFileHeight);
    ASSERT_EQ(boxes[0]->count(), 3);
    EXPECT_EQ(boxes[0]->itemText(0), QStringLiteral("CAM 1 \u00B7 wide"));
    EXPECT_EQ(boxes[0]->itemText(2), QStringLiteral("CAM 3 \u00B7 close2"));
    EXPECT_EQ(boxes[0]->currentIndex(), 1);
    EXPECT_EQ(boxes[1]->currentIndex(), 2);

    // Speaker B to close1: every turn of that voice moves, as one step to undo.
    boxes[1]->setCurrentIndex(1);
    emit boxes[1]->activated(1);
    EXPECT_EQ(studio.model.project().cameraSegments.back().camera, 2);
    ASSERT_EQ(studio.model.undoStack().count(), 1);
    EXPECT_EQ(studio.model.undoStack().text(0), QStringLiteral("Assign Voice to Camera"));
    ASSERT_EQ(column.voiceCameras().cameraBoxes().size(), 2u);
    EXPECT_EQ(column.voiceCameras().cameraBoxes()[1]->currentIndex(), 1);
    studio.model.undoStack().undo();
    EXPECT_EQ(studio.model.project().cameraSegments.back().camera, 3);
    EXPECT_EQ(column.voiceCameras().cameraBoxes()[1]->currentIndex(), 2);

    // A one-file episode again: no rows, and the column as it always was.
    studio.model.setProject(test::projectWith({test::segmentOf(1, 0, 60)}, 60));
    EXPECT_FALSE(column.voiceCameras().hasRows());
    EXPECT_EQ(column.sizeHint().height(), oneFileHeight);
}

} // namespace
} // namespace orvane
