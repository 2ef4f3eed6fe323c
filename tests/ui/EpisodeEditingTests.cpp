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

#include <cmath>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Camera 1 covers 0–60 s and camera 2 covers 60–120 s. Highlight 1 runs 10–40 s and highlight 2
// runs 70–100 s. Word wi starts at 10+i s and lasts 0.6 s, so all twelve words fall inside
// highlight 1. The tests below depend on these times, for example w3 starting at 13.0 s and w11 at
// 21.0 s.
StudioProject editableEpisode()
{
    StudioProject project = test::projectWith({test::segmentOf(1, 0, 60), test::segmentOf(2, 60, 120)}, 120);
    project.hooks = {ViralHookClip(1, "First", 10.0, 40.0, 90, "", "", 1, {1}),
                     ViralHookClip(2, "Second", 70.0, 100.0, 88, "", "", 1, {2})};
    for (int i = 0; i < 12; ++i)
        project.words.push_back({"w" + std::to_string(i), 10.0 + i, 10.6 + i});
    return project;
}

// The whole workspace sits in a plain window with episode editing installed on it. The project and
// selection are set before installEpisodeEditing runs, and the window is shown and its events
// processed, so geometry exists before any test reads rects.
struct EditingWindow {
    test::UiStudio studio;
    QWidget window;
    // Members are initialised in declaration order, so studio and window must stay declared above
    // this line. The window owns the workspace as its Qt parent.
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
    // The rail's first QToolButton found is taken as its add button.
    QToolButton* add = w.workspace->rail().findChild<QToolButton*>();
    ASSERT_NE(add, nullptr);
    EXPECT_LT(add->geometry().right(), w.workspace->rail().width() - 18) << "left of the clip count";
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(w.model().project().hooks.size(), 3u);
    // The new highlight starts at the playhead (50 s), gets the next free rank (3) and becomes the
    // selected one.
    EXPECT_EQ(w.model().project().hooks[2].start, 50.0);
    EXPECT_EQ(w.model().selectedHookRank(), 3);

    // Double click on the first title, type, Enter.
    QCoreApplication::processEvents();
    // Processing events first lets the rail lay out the new card, so the title rect is current
    // before the double click.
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
    // Delete is sent to the card list, so it needs focus there.
    w.cards().setFocus();
    QTest::keyClick(&w.cards(), Qt::Key_Delete);
    ASSERT_EQ(w.model().project().hooks.size(), 2u);
    // After rank 2 is removed the remaining ranks are 1 and 3; ranks are not renumbered.
    EXPECT_EQ(w.model().project().hooks[1].rank, 3);
    // Undo and redo are sent to the window, not to the cards, so the shortcut works from anywhere
    // in it.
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
    // The start handle sits at the x the playhead would have at the highlight's start, 10 s.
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
    // The time the drop pixel maps back to. If it reads 13.15 s, that is within 0.3 s of w3's
    // start, so the start snaps to 13.0. If it reads 13.4 s, it stays at 13.4.
    const double dropped = seekSecondsForX(to.x(), tracks.width(), total);
    const double expected = std::abs(dropped - 13.0) <= 0.3 ? 13.0 : dropped;
    EXPECT_DOUBLE_EQ(w.model().project().hooks[0].start, expected);
    EXPECT_EQ(w.model().project().hooks[0].end, 40.0);
    // One drag is one undo step, and the untouched end stays at 40 s.
    EXPECT_EQ(w.model().undoStack().count(), 1);

    // A press away from the handles seeks, as the tracks always did.
    const QPoint middle(qRound(playheadX(90.0, tracks.width(), total)), y);
    // A click at the 90 s column is away from both handles, so it passes through as a seek.
    QTest::mouseClick(&handles, Qt::LeftButton, Qt::NoModifier, middle);
    EXPECT_NEAR(w.model().playheadSeconds(), seekSecondsForX(middle.x(), tracks.width(), total), 1e-9);
    // Seeking adds no undo step.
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

    // Three words typed over the two timed words w10 and w11 give the extra word no time of its
    // own.
    sheet->phraseLines()[2]->setText("w10 eleven extra");
    EXPECT_FALSE(sheet->apply()) << "a word without its own time is refused";
    EXPECT_EQ(w.model().project().words[11].text, "w11");

    // With the word count matching again, each word takes the new text and keeps its own time, as
    // w11's start of 21.0 s shows.
    sheet->phraseLines()[2]->setText("w10 eleven");
    sheet->phraseLines()[0]->setText("W0 w1 w2 w3 w4");
    QTest::mouseClick(&sheet->saveButton(), Qt::LeftButton);
    EXPECT_EQ(w.model().project().words[0].text, "W0");
    EXPECT_EQ(w.model().project().words[11].text, "eleven");
    EXPECT_EQ(w.model().project().words[11].start, 21.0);
    EXPECT_EQ(w.model().undoStack().count(), 1) << "one undo step for the whole sheet";
    QCoreApplication::processEvents();
    // Saving closes the sheet through the model's flag, which is read after events are processed.
    EXPECT_FALSE(w.model().showCaptionEditor());
}

// Opens the sheet through the model flag and returns the one the window created. It checks with
// EXPECT_NE because gtest's fatal ASSERT macros only work in void functions.
CaptionEditorSheet& openCaptionEditor(EditingWindow& w)
{
    w.model().setShowCaptionEditor(true);
    QCoreApplication::processEvents();
    auto* sheet = w.window.findChild<CaptionEditorSheet*>();
    EXPECT_NE(sheet, nullptr);
    return *sheet;
}

// Columns where two grabs of a line differ.
std::vector<int> changedColumns(const QImage& before, const QImage& after)
{
    // Walks column by column and records x at the first differing pixel, then moves to the next
    // column. Each x appears at most once, in ascending order. Both images are read using the
    // first one's size.
    std::vector<int> columns;
    for (int x = 0; x < before.width(); ++x)
        for (int y = 0; y < before.height(); ++y)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                columns.push_back(x);
                break;
            }
    return columns;
}

TEST(EpisodeEditing, CaptionEditorCutsSelectedWordsStrikesThemAndRestoresThem)
{
    EditingWindow w;
    CaptionEditorSheet* sheet = &openCaptionEditor(w);
    CaptionLineEdit* first = sheet->phraseLines()[0];
    ASSERT_EQ(first->text(), "w0 w1 w2 w3 w4");

    // A selection that touches w1 and w2 cuts both whole; the text stays as it was.
    first->setSelection(4, 3);
    // This grab is taken before the cut so the strike mark can be found by comparison.
    const QImage plain = first->grab().toImage();
    QTest::keyClick(first, Qt::Key_Delete);
    EXPECT_EQ(first->text(), "w0 w1 w2 w3 w4");
    EXPECT_EQ(first->cutWords(), (std::vector<bool>{false, true, true, false, false}));

    // The mark covers the two words and nothing else.
    const std::vector<int> marked = changedColumns(plain, first->grab().toImage());
    // These are pixel spans. The marked columns must start no more than 1 px left of w1, end no
    // more than 1 px right of w2, and cover at least 90% of the span from w1 to w2.
    const auto w1 = first->wordExtent(1);
    const auto w2 = first->wordExtent(2);
    ASSERT_TRUE(w1 && w2);
    ASSERT_FALSE(marked.empty());
    EXPECT_GE(marked.front(), std::floor(w1->first) - 1);
    EXPECT_LE(marked.back(), std::ceil(w2->second) + 1);
    EXPECT_GE(static_cast<double>(marked.size()), 0.9 * (w2->second - w1->first));

    // Deleting only cut words restores them; Backspace over the whole phrase cuts it.
    first->setSelection(6, 2);
    // The selection holds characters 6–7, exactly "w2". Every selected word is already cut, so the
    // key restores w2 and leaves w1 cut.
    QTest::keyClick(first, Qt::Key_Backspace);
    EXPECT_EQ(first->cutWords(), (std::vector<bool>{false, true, false, false, false}));
    CaptionLineEdit* last = sheet->phraseLines()[2];
    last->selectAll();
    // A selection over the whole phrase cuts every word in it, and the text stays unchanged.
    QTest::keyClick(last, Qt::Key_Backspace);
    EXPECT_EQ(last->text(), "w10 w11");
    EXPECT_EQ(last->cutWords(), (std::vector<bool>{true, true}));

    // Without a selection the keys still correct the text.
    sheet->phraseLines()[1]->setCursorPosition(2);
    // With the cursor after "w5", Backspace deletes the '5' as ordinary text. The next line puts
    // the text back so only the cuts are saved.
    QTest::keyClick(sheet->phraseLines()[1], Qt::Key_Backspace);
    EXPECT_EQ(sheet->phraseLines()[1]->text(), "w w6 w7 w8 w9");
    sheet->phraseLines()[1]->setText("w5 w6 w7 w8 w9");

    QTest::mouseClick(&sheet->saveButton(), Qt::LeftButton);
    const std::vector<TranscriptWord>& words = w.model().project().words;
    // Cut words are stored as the source time ranges of the words, not as word indexes.
    const std::vector<SourceRange> cut{{words[1].start, words[1].end}, {words[10].start, words[10].end},
                                       {words[11].start, words[11].end}};
    EXPECT_EQ(w.model().project().deletedWords, cut);
    ASSERT_EQ(w.model().undoStack().count(), 1);
    EXPECT_EQ(w.model().undoStack().text(0), QStringLiteral("Delete Words"));
    QCoreApplication::processEvents();

    // Opened again, the sheet shows the cut words; restoring one and correcting another is one step.
    sheet = &openCaptionEditor(w);
    first = sheet->phraseLines()[0];
    EXPECT_EQ(first->cutWords(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(sheet->phraseLines()[2]->cutWords(), (std::vector<bool>{true, true}));
    first->setText("W0 w1 w2 w3 w4");
    // Characters 3–4 are "w1", which is cut, so Delete restores it. Together with the W0
    // correction this saves as one step named "Edit Captions".
    first->setSelection(3, 2);
    QTest::keyClick(first, Qt::Key_Delete);
    EXPECT_EQ(first->text(), "W0 w1 w2 w3 w4");
    QTest::mouseClick(&sheet->saveButton(), Qt::LeftButton);
    EXPECT_EQ(w.model().project().words[0].text, "W0");
    EXPECT_EQ(w.model().project().deletedWords, (std::vector<SourceRange>{cut[1], cut[2]}));
    ASSERT_EQ(w.model().undoStack().count(), 2);
    EXPECT_EQ(w.model().undoStack().text(1), QStringLiteral("Edit Captions"));

    // Undo reverses the two steps in order. First W0 goes back to w0 and w1 is cut again, then
    // every cut is cleared.
    w.model().undoStack().undo();
    EXPECT_EQ(w.model().project().words[0].text, "w0");
    EXPECT_EQ(w.model().project().deletedWords, cut);
    w.model().undoStack().undo();
    EXPECT_TRUE(w.model().project().deletedWords.empty());
}

} // namespace
} // namespace orvane
