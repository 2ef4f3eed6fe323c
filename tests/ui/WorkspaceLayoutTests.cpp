// The workspace as a user sees it: rendered headlessly, then probed at the places the layout fixes.
#include "CameraMonitorTile.h"
#include "CenterStageView.h"
#include "HighlightsRailView.h"
#include "LivePreviewBox.h"
#include "TitleBarView.h"
#include "WorkspaceFixture.h"

#include <gtest/gtest.h>

#include <vector>
#include <ostream>

namespace orvane::test {
namespace {

using namespace StudioTheme;

TEST(WorkspaceRender, SnapshotIsTwiceTheWindowAndAFrameIsTheWindow)
{
    RenderedWorkspace workspace;
    const QImage frame = workspace.render(1);
    const QImage snapshot = workspace.render(2);
    // Scale 1 gives the 1480 by 920 default window, and scale 2 doubles each side.
    EXPECT_EQ(frame.size(), QSize(1480, 920));
    EXPECT_EQ(snapshot.size(), QSize(2960, 1840));
    EXPECT_TRUE(snapshot.hasAlphaChannel());
    // The snapshot draws the same layout at double density: the title-bar divider is two pixels.
    EXPECT_TRUE(isPalette(snapshot, 1400, 92, hairline));
    EXPECT_TRUE(isPalette(snapshot, 1400, 93, hairline));
    EXPECT_TRUE(isPalette(snapshot, 1400, 91, deck));
}

class WorkspaceBands : public ::testing::TestWithParam<QSize> {};

TEST_P(WorkspaceBands, DividersAndColumnWidthsHoldAtEveryWindowSize)
{
    const QSize size = GetParam();
    RenderedWorkspace workspace(size);
    const QImage image = workspace.render();
    const int w = size.width();
    const int h = size.height();
    // The probe row is below the title bar's divider at row 46.
    const int probeY = 52; // just below the title bar, in the columns' top padding

    EXPECT_TRUE(isPalette(image, w / 2, 2, deck)) << "title-bar band";
    EXPECT_TRUE(isPalette(image, w / 2, 46, hairline)) << "divider under the title bar";
    // The rail covers x 0 to 267, its divider is x 268, and the centre column starts at 269. On
    // the right, the inspector's 274 columns end the image, with its divider just before them.
    EXPECT_TRUE(isPalette(image, 267, probeY, deck)) << "rail is 268 wide";
    EXPECT_TRUE(isPalette(image, 268, probeY, hairline)) << "divider after the rail";
    EXPECT_TRUE(isPalette(image, 269, probeY, canvas)) << "centre column starts after the divider";
    EXPECT_TRUE(isPalette(image, w - 276, probeY, canvas)) << "centre column ends before the divider";
    EXPECT_TRUE(isPalette(image, w - 275, probeY, hairline)) << "divider before the inspector";
    EXPECT_TRUE(isPalette(image, w - 274, probeY, deck)) << "inspector is 274 wide";
    // The deck takes the bottom 178 rows, so its divider is row h − 179 and the rail still reaches
    // row h − 180.
    EXPECT_TRUE(isPalette(image, 5, h - 179, hairlineStrong)) << "divider above the 178-high deck";
    EXPECT_TRUE(isPalette(image, 5, h - 180, deck)) << "rail reaches down to the deck divider";
    // Stage width is the window minus the rail, the inspector and two one-pixel dividers, which is
    // 936 at the default 1480.
    EXPECT_EQ(workspace.rectOf(workspace.view.stage()).width(), w - 268 - 274 - 2);
}

// The default window size and the smallest one.
INSTANTIATE_TEST_SUITE_P(DefaultAndMinimum, WorkspaceBands, ::testing::Values(QSize(1480, 920), QSize(1200, 760)));

// Rows of the rail's leading pixel column that show the selection bar.
std::vector<int> selectionBarRows(const QImage& image)
{
    std::vector<int> rows;
    // Scans x 1 from just below the title divider down to just above the deck divider.
    for (int y = 47; y < image.height() - 179; ++y)
        if (isPalette(image, 1, y, vermilion))
            rows.push_back(y);
    return rows;
}

TEST(WorkspaceRender, OnlyTheSelectedCardCarriesTheVermilionBar)
{
    RenderedWorkspace workspace;
    const std::vector<int> first = selectionBarRows(workspace.render());
    ASSERT_FALSE(first.empty());
    // If the rows from first to last number as many as were found, there is no gap in the bar.
    EXPECT_EQ(first.back() - first.front() + 1, static_cast<int>(first.size())) << "one unbroken bar";
    EXPECT_GT(first.size(), 50u) << "along the card's full height";
    const QImage image = workspace.render();
    const int middle = (first.front() + first.back()) / 2;
    // A 3.5-point bar covers pixels 0 to 2 fully and pixel 3 by half, so pixel 2 is exact
    // vermilion and pixel 3 is blended.
    EXPECT_TRUE(isPalette(image, 2, middle, vermilion)) << "3.5 points wide";
    EXPECT_FALSE(isPalette(image, 3, middle, vermilion)) << "its last half pixel is blended";
    EXPECT_TRUE(isPalette(image, 5, middle, panel)) << "selected card on panel";

    // Selecting the third hook must move the bar below the first card and return the first card's
    // middle row to deck colour.
    workspace.model.selectHook(workspace.model.project().hooks.at(2));
    const std::vector<int> third = selectionBarRows(workspace.render());
    ASSERT_FALSE(third.empty());
    EXPECT_GT(third.front(), first.back()) << "the bar moved down to the third card";
    EXPECT_TRUE(isPalette(workspace.render(), 5, middle, deck)) << "the first card lost its panel";

    workspace.model.setSelectedHookRank(99);
    EXPECT_TRUE(selectionBarRows(workspace.render()).empty()) << "no card matches rank 99";
}

struct FramingCase {
    const char* name;
    CropFramingMode mode;
    std::optional<qint64> lockedCamera;
    std::vector<qint64> activeCameras;
    std::optional<qint64> markedCamera;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FramingCase& testCase, std::ostream* out) { *out << testCase.name; }

class MonitorOutlines : public ::testing::TestWithParam<FramingCase> {};

TEST_P(MonitorOutlines, ActiveMonitorsAreOutlinedInVermilion)
{
    const FramingCase& c = GetParam();
    // Cases expecting camera 1 without a lock rely on this playhead position.
    RenderedWorkspace workspace; // playhead 24.4 lies in a camera-1 segment
    workspace.model.setCropMode(c.mode);
    workspace.model.setManualCameraOverride(c.lockedCamera);
    const QImage image = workspace.render();

    for (const CameraMonitorTile* tile : workspace.view.stage().monitors()) {
        // Shrinking by the bleed on every side gives the tile's face, so face.left() − 1 is the
        // pixel only the 2-point active outline reaches.
        const QRect face = workspace.rectOf(*tile).adjusted(CameraMonitorTile::kOutlineBleed, CameraMonitorTile::kOutlineBleed,
                                                            -CameraMonitorTile::kOutlineBleed, -CameraMonitorTile::kOutlineBleed);
        const int midY = face.center().y();
        const bool active = std::find(c.activeCameras.begin(), c.activeCameras.end(), tile->camera()) != c.activeCameras.end();
        // The 2-point active outline reaches one pixel outside the face; the idle hairline does not.
        EXPECT_EQ(isPalette(image, face.left() - 1, midY, vermilion, 6), active) << "camera " << tile->camera();
        const bool marked = c.markedCamera == tile->camera();
        // The crop marker is probed 58 pixels left of the face's centre line.
        const int markerLeft = face.left() + face.width() / 2 - 58;
        EXPECT_EQ(isPalette(image, markerLeft, midY, vermilion, 6), marked) << "crop marker, camera " << tile->camera();
    }
}

// Single framing follows the playhead's camera 1 and marks it. Split outlines cameras 1 and 2 with
// no marker, even when locked to 4. Wide outlines 1 without a marker. A lock to 3 outlines and
// marks 3. A lock to 7 matches no tile, so nothing is outlined.
INSTANTIATE_TEST_SUITE_P(
    Framings, MonitorOutlines,
    ::testing::Values(FramingCase{"single", CropFramingMode::single916, std::nullopt, {1}, 1},
                      FramingCase{"split", CropFramingMode::split2Up, std::nullopt, {1, 2}, std::nullopt},
                      FramingCase{"splitIgnoresLock", CropFramingMode::split2Up, 4, {1, 2}, std::nullopt},
                      FramingCase{"wide", CropFramingMode::wide, std::nullopt, {1}, std::nullopt},
                      FramingCase{"lockedThree", CropFramingMode::single916, 3, {3}, 3},
                      FramingCase{"lockedBeyondTheWall", CropFramingMode::single916, 7, {}, std::nullopt}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return std::string(info.param.name); });

// Near-white and red pixels in the band where the caption's last line sits. The one-point
// underline is blended into the dark picture at scale 1, so red counts rather than exact vermilion.
struct CaptionInk {
    int white = 0;
    int red = 0;
};

CaptionInk captionInk(RenderedWorkspace& workspace)
{
    const QImage image = workspace.render();
    const QRect box = workspace.rectOf(workspace.view.stage().previewBox()).adjusted(1, 1, -1, -1);
    CaptionInk ink;
    // The band runs from 48 to 18 pixels above the preview box's inner bottom edge.
    for (int y = box.bottom() - 22 - 26; y <= box.bottom() - 18; ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A pixel counts as white when every channel is above 235. It counts as red when red
            // exceeds both green and blue by more than 70.
            if (pixel.red() > 235 && pixel.green() > 235 && pixel.blue() > 235)
                ++ink.white;
            if (pixel.red() - pixel.green() > 70 && pixel.red() - pixel.blue() > 70)
                ++ink.red;
        }
    return ink;
}

TEST(WorkspaceRender, CaptionBandShowsTheUnderlinedWordOnlyWithCaptionsOn)
{
    RenderedWorkspace workspace;
    const CaptionInk shown = captionInk(workspace);
    EXPECT_GT(shown.white, 100);
    EXPECT_GT(shown.red, 10) << "the highlighted word's underline";

    workspace.model.setEnableBroadcastCaptions(false);
    const CaptionInk hidden = captionInk(workspace);
    // With captions off both counts must be zero, which also shows nothing else in the band is
    // that white or that red.
    EXPECT_EQ(hidden.white, 0);
    EXPECT_EQ(hidden.red, 0);
}

TEST(WorkspaceRender, LongTitleIsCutAndNeverMovesTheBrandOrTheButtons)
{
    RenderedWorkspace workspace;
    const QImage shortTitle = workspace.render();
    StudioProject project = workspace.model.project();
    // 400 wide W characters are far more than the title bar can hold.
    project.title = std::string(400, 'W');
    workspace.model.setProject(project);
    const QImage longTitle = workspace.render();

    const QRect brand(0, 0, 120, TitleBarView::kHeight);
    const QRect actions(1480 - 200, 0, 200, TitleBarView::kHeight);
    // The brand's first 120 pixels and the actions' last 200 must be identical pixel for pixel
    // with and without the long title.
    EXPECT_EQ(shortTitle.copy(brand), longTitle.copy(brand));
    EXPECT_EQ(shortTitle.copy(actions), longTitle.copy(actions));
    // The cut title stays clear of the buttons (12 + 16 + 12 points of plain deck before them).
    for (int x = actions.left() - 16; x < actions.left(); ++x)
        EXPECT_TRUE(isPalette(longTitle, x, TitleBarView::kHeight / 2, deck)) << x;
}

} // namespace
} // namespace orvane::test
