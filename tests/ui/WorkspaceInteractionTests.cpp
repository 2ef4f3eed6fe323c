// Each control of the title bar, rail, stage and transport calls its one view-model operation.
#include "CameraMonitorTile.h"
#include "CenterStageView.h"
#include "HighlightsRailView.h"
#include "SegmentedBar.h"
#include "StudioStills.h"
#include "TitleBarView.h"
#include "TransportBarView.h"
#include "WorkspaceFixture.h"

#include <QTest>

#include <gtest/gtest.h>
#include <ostream>

namespace orvane::test {
namespace {

void clickAt(RenderedWorkspace& workspace, QPoint point)
{
    // Clicks the deepest child under the point, in that child's own coordinates. An ASSERT failure
    // here only returns from this helper, not from the test.
    QWidget* target = workspace.view.childAt(point);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&workspace.view, point));
}

TEST(WorkspaceControls, CardClickSelectsItsClipAndSeeksToItsStart)
{
    RenderedWorkspace workspace;
    workspace.render();
    // Cards run down the rail in rank order; the third one starts below two full cards.
    const QRect rail = workspace.rectOf(workspace.view.rail());
    // Steps down the rail in 4-pixel strides, stopping as soon as rank 3 is selected, so the click
    // that ends the loop is on the third card.
    for (int y = rail.top() + 60; y < rail.bottom(); y += 4) {
        clickAt(workspace, QPoint(rail.left() + 150, y));
        if (workspace.model.selectedHookRank() == 3)
            break;
    }
    EXPECT_EQ(workspace.model.selectedHookRank(), 3);
    EXPECT_DOUBLE_EQ(workspace.model.playheadSeconds(), 21.8);
}

TEST(WorkspaceControls, MonitorClickAsksForItsCamera)
{
    RenderedWorkspace workspace;
    const CameraMonitorTile* third = workspace.view.stage().monitors().at(2);
    clickAt(workspace, workspace.rectOf(*third).center());
    // Following the speakers, asking for camera 3 jumps into its first segment (33.2 s).
    EXPECT_DOUBLE_EQ(workspace.model.playheadSeconds(), 33.35);
    EXPECT_EQ(workspace.model.statusMessage(), QStringLiteral("Switched to CAM 3 \u00b7 Guest B"));
    EXPECT_EQ(workspace.model.activeCamera(), 3);
}

TEST(WorkspaceControls, TitleBarButtonsOpenDetailsAndTheImportPanel)
{
    RenderedWorkspace workspace;
    const QRect bar = workspace.rectOf(workspace.view.titleBar());
    const int middle = bar.center().y();
    // Walking right from the title's end, the first button hit is the info button.
    for (int x = bar.right() - 260; x < bar.right() && !workspace.model.showDetailsSheet(); x += 5)
        clickAt(workspace, QPoint(x, middle));
    EXPECT_TRUE(workspace.model.showDetailsSheet());
    EXPECT_EQ(workspace.dialogs->openVideoCalls, 0);

    // The import button ends 18 points from the right edge.
    clickAt(workspace, QPoint(bar.right() - 30, middle));
    EXPECT_EQ(workspace.dialogs->openVideoCalls, 1);
}

TEST(WorkspaceControls, TransportPlaysAndChoosesTheAudio)
{
    RenderedWorkspace workspace;
    workspace.render();
    auto* transport = workspace.view.findChild<TransportBarView*>();
    ASSERT_NE(transport, nullptr);
    const QRect bar = workspace.rectOf(*transport);
    // The same point 35 pixels in is clicked twice, so the first click plays and the second
    // pauses.
    clickAt(workspace, QPoint(bar.left() + 35, bar.center().y()));
    EXPECT_TRUE(workspace.model.isPlaying());
    clickAt(workspace, QPoint(bar.left() + 35, bar.center().y()));
    EXPECT_FALSE(workspace.model.isPlaying());

    auto* audio = transport->findChild<SegmentedBar*>();
    ASSERT_NE(audio, nullptr);
    // x 20 falls on the first segment, which stands for the original audio.
    QTest::mouseClick(audio, Qt::LeftButton, {}, QPoint(20, audio->height() / 2));
    EXPECT_EQ(workspace.model.audioMode(), AudioAuditMode::original);
    EXPECT_EQ(audio->selectedIndex(), 0);
}

struct ReadoutCase {
    const char* name;
    bool withHooks;
    double durationSeconds;
    double playheadSeconds;
    const char* expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReadoutCase& testCase, std::ostream* out) { *out << testCase.name; }

class TransportReadout : public ::testing::TestWithParam<ReadoutCase> {};

TEST_P(TransportReadout, ShowsPlayheadOverSelectedClipOrEpisodeLength)
{
    const ReadoutCase& c = GetParam();
    RenderedWorkspace workspace;
    StudioProject project = workspace.model.project();
    project.durationSeconds = c.durationSeconds;
    if (!c.withHooks)
        project.hooks.clear();
    workspace.model.setProject(project);
    workspace.model.setPlayheadSeconds(c.playheadSeconds);
    auto* transport = workspace.view.findChild<TransportBarView*>();
    ASSERT_NE(transport, nullptr);
    EXPECT_EQ(transport->readoutText(), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransportReadout,
    ::testing::Values(ReadoutCase{"selectedClip", true, 47.0, 24.4, "00:24:11  /  00:47:00"},
                      ReadoutCase{"noClipLongEpisode", false, 3725.5, 61.5, "01:01:15  /  62:05:15"}),
    [](const ::testing::TestParamInfo<ReadoutCase>& info) { return std::string(info.param.name); });

TEST(StudioStills, CameraNumbersMapOntoTheFourStills)
{
    // Cameras 1 to 4 each get their own still, and every other number, including 0, negatives and
    // 5, falls back to StudioCam4.
    const std::vector<std::pair<qint64, const char*>> cases{
        {1, "StudioCam1"}, {2, "StudioCam2"}, {3, "StudioCam3"}, {4, "StudioCam4"},
        {0, "StudioCam4"}, {-2, "StudioCam4"}, {5, "StudioCam4"}};
    for (const auto& [camera, name] : cases)
        EXPECT_EQ(studioStillName(camera), QString::fromLatin1(name)) << camera;
    EXPECT_FALSE(studioStillImage(QStringLiteral("StudioCam3")).isNull());
}

} // namespace
} // namespace orvane::test
