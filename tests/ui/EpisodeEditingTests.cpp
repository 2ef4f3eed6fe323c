// Editing in the studio window: the rail's "+", rename in place, Delete, the timeline's trim
// handles and the caption editor sheet, driven with real input events on an in-memory episode.
#include "CaptionEditorSheet.h"
#include "EpisodeEditing.h"
#include "HighlightCardList.h"
#include "HighlightRailEditing.h"
#include "HighlightTrimHandles.h"
#include "HighlightsRailView.h"
#include "StudioButton.h"
#include "StudioWorkspaceView.h"
#include "TapeTimelineDeckView.h"
#include "TapeTimelineMath.h"
#include "TapeTracksView.h"
#include "Ui2TestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace orvane {
namespace {

StudioProject editableEpisode()
{
    StudioProject project = test::projectWith({test::segmentOf(1, 0, 60), test::segmentOf(2, 60, 120)}, 120);
    project.hooks = {ViralHookClip(1, "First", 10.0, 40.0, 90, "", "", 1, {1}),
                     ViralHookClip(2, "Second", 70.0, 100.0, 88, "", "", 1, {2})};
    for (int i = 0; i < 12; ++i)
        project.words.push_back({"w" + std::to_string(i), 10.0 + i, 10.6 + i});
    return project;
}

struct EditingWindow {
    test::UiStudio studio;
    QWidget window;
    StudioWorkspaceView* workspace = new StudioWorkspaceView(studio.model, &window);

    EditingWindow()
    {
        studio.model.setProject(editableEpisode());
        studio.model.setSelectedHookRank(1);
        installEpisodeEditing(window, *workspace, studio.model);
        window.resize(StudioWorkspaceView::kDefaultWidth, StudioWorkspaceView::kDefaultHeight);
        workspace->resize(window.size());
        window.show();
        QCoreApplication::processEvents();
    }
    StudioViewModel& model() { return studio.model; }
    HighlightCardList& cards() { return workspace->rail().cards(); }
    template <typename T>
    T& part() { return *window.findChild<T*>(); }
};

TEST(EpisodeEditing, RailAddsRenamesAndDeletesHighlights)
{
    EditingWindow w;
    w.model().seek(50.0);
    QToolButton* add = w.workspace->rail().findChild<QToolButton*>();
    ASSERT_NE(add, nullptr);
    EXPECT_LT(add->geometry().right(), w.workspace->rail().width() - 18) << "left of the clip count";
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(w.model().project().hooks.size(), 3u);
    EXPECT_EQ(w.model().project().hooks[2].start, 50.0);
    EXPECT_EQ(w.model().selectedHookRank(), 3);

    // Double click on the first title, type, Enter.
    QCoreApplication::processEvents();
    const QPoint title = w.cards().titleRect(0).center().toPoint();
    QTest::mouseDClick(&w.cards(), Qt::LeftButton, Qt::NoModifier, title);
    auto* editor = w.cards().findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Better title");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(w.model().project().hooks[0].title, "Better title");

    // Delete removes the selected highlight; Ctrl+Z brings it back.
    w.model().selectHook(w.model().project().hooks[1]);
    w.cards().setFocus();
    QTest::keyClick(&w.cards(), Qt::Key_Delete);
    ASSERT_EQ(w.model().project().hooks.size(), 2u);
    EXPECT_EQ(w.model().project().hooks[1].rank, 3);
    QTest::keyClick(&w.window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.model().project().hooks.size(), 3u);
    QTest::keyClick(&w.window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.model().project().hooks.size(), 2u);
}

TEST(EpisodeEditing, TrimHandlesDragOneEdgeAndPressesElsewhereSeek)
{
    EditingWindow w;
    TapeTracksView& tracks = w.workspace->deck().tracks();
    auto& handles = w.part<HighlightTrimHandles>();
    const auto xs = handles.handleXs();
    ASSERT_TRUE(xs.has_value());
    const double total = timelineTotalSeconds(w.model().project());
    EXPECT_NEAR(xs->first, playheadX(10.0, tracks.width(), total), 1e-9);
    const int y = qRound(tracks.rowRect(0).center().y());

    // Drag the start handle to about 13.2 s: the pixel grid decides the exact time, which snaps to
    // the word starting at 13.0 s when within 0.3 s of it.
    const double target = 13.2;
    const QPoint from(qRound(xs->first), y);
    const QPoint to(qRound(playheadX(target, tracks.width(), total)), y);
    QTest::mousePress(&handles, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&handles, to);
    QTest::mouseRelease(&handles, Qt::LeftButton, Qt::NoModifier, to);
    const double dropped = seekSecondsForX(to.x(), tracks.width(), total);
    const double expected = std::abs(dropped - 13.0) <= 0.3 ? 13.0 : dropped;
    EXPECT_DOUBLE_EQ(w.model().project().hooks[0].start, expected);
    EXPECT_EQ(w.model().project().hooks[0].end, 40.0);
    EXPECT_EQ(w.model().undoStack().count(), 1);

    // A press away from the handles seeks, as the tracks always did.
    const QPoint middle(qRound(playheadX(90.0, tracks.width(), total)), y);
    QTest::mouseClick(&handles, Qt::LeftButton, Qt::NoModifier, middle);
    EXPECT_NEAR(w.model().playheadSeconds(), seekSecondsForX(middle.x(), tracks.width(), total), 1e-9);
    EXPECT_EQ(w.model().undoStack().count(), 1);
}

TEST(EpisodeEditing, CaptionEditorCorrectsWordsPhraseByPhrase)
{
    EditingWindow w;
    w.model().setShowCaptionEditor(true);
    QCoreApplication::processEvents();
    auto* sheet = w.window.findChild<CaptionEditorSheet*>();
    ASSERT_NE(sheet, nullptr);
    // Words 0..11 start at 10..21 s; the highlight runs 10..40 s: three phrases of 5, 5 and 2.
    ASSERT_EQ(sheet->phraseLines().size(), 3u);
    EXPECT_EQ(sheet->phraseLines()[0]->text(), "w0 w1 w2 w3 w4");

    sheet->phraseLines()[2]->setText("w10 eleven extra");
    EXPECT_FALSE(sheet->apply()) << "a word without its own time is refused";
    EXPECT_EQ(w.model().project().words[11].text, "w11");

    sheet->phraseLines()[2]->setText("w10 eleven");
    sheet->phraseLines()[0]->setText("W0 w1 w2 w3 w4");
    QTest::mouseClick(&sheet->saveButton(), Qt::LeftButton);
    EXPECT_EQ(w.model().project().words[0].text, "W0");
    EXPECT_EQ(w.model().project().words[11].text, "eleven");
    EXPECT_EQ(w.model().project().words[11].start, 21.0);
    EXPECT_EQ(w.model().undoStack().count(), 1) << "one undo step for the whole sheet";
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.model().showCaptionEditor());
}

} // namespace
} // namespace orvane
