// The File menu: entries, order, titles, shortcuts, always enabled, each calling its operation,
// and the remembered punch-in switch.
#include "StudioMenu.h"
#include "StudioSettings.h"
#include "StudioViewModel.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane {
namespace {

// A StudioDialogs double that answers every prompt with std::nullopt, so a triggered menu entry
// stops at its dialog. The counters and the filter list record which dialog each entry reached.
class AnswerNothingDialogs final : public StudioDialogs {
public:
    std::optional<std::filesystem::path> openVideo(const QString&) override
    {
        ++openVideoCalls;
        return std::nullopt;
    }
    // The filter of each saveFile call is kept in call order, so the test can tell the save-based
    // exports apart by index.
    std::optional<std::filesystem::path> saveFile(const QString&, const QString& filter) override
    {
        saveFilters << filter;
        return std::nullopt;
    }
    std::optional<std::filesystem::path> chooseFolder(const QString&) override
    {
        ++folderCalls;
        return std::nullopt;
    }

    std::optional<EpisodeFiles> chooseEpisodeFiles(const QString&) override
    {
        ++episodeFilesCalls;
        return std::nullopt;
    }

    std::optional<std::filesystem::path> openProjectFile(const QString&) override
    {
        ++openProjectCalls;
        return std::nullopt;
    }

    // The counters start at zero and each is read right after triggering one entry, so every
    // expected count is 1.
    int openVideoCalls = 0;
    int openProjectCalls = 0;
    int episodeFilesCalls = 0;
    int folderCalls = 0;
    QStringList saveFilters;
};

// One settings object is shared by three view models in turn, so a later window reads what an
// earlier one stored. That is how the remembered switches are checked.
TEST(StudioMenu, FileMenuListsImportProjectCommandsTheExportsAndTheEpisodeTextsWithTheirShortcuts)
{
    // The settings file sits in a temporary folder, so the remembered switches start at their
    // defaults on every run.
    QTemporaryDir settingsFolder;
    ASSERT_TRUE(settingsFolder.isValid());
    const auto settings = StudioSettings::atFile(settingsFolder.filePath(QStringLiteral("Orvane.ini")));
    auto dialogs = std::make_shared<AnswerNothingDialogs>();
    // Only the dialogs service is supplied; the other three services are default-constructed.
    StudioViewModel model(StudioServices{dialogs, {}, {}, {}});
    model.setSettings(settings);
    QWidget window;
    QMenuBar* menuBar = createStudioMenuBar(model, window);
    // Exactly one top-level menu is expected on the bar, the File menu.
    ASSERT_EQ(menuBar->actions().size(), 1);
    QMenu* file = menuBar->actions().first()->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->title(), QStringLiteral("File"));

    const QList<QAction*> entries = file->actions();
    // The sixteen entries include the two separators, whose titles are the empty strings at
    // positions 5 and 10 of the list below.
    ASSERT_EQ(entries.size(), 16);
    const QStringList titles{QStringLiteral("Import Multi-Cam Video\u2026"),
                             QStringLiteral("Import Multi-Camera Episode\u2026"), QStringLiteral("Open Project\u2026"),
                             QStringLiteral("Open Recent"), QStringLiteral("Re-analyse Episode"), QString(),
                             QStringLiteral("Export 9:16 HEVC Clip\u2026"), QStringLiteral("Export All Highlights\u2026"),
                             QStringLiteral("Export Final Cut Pro XML\u2026"),
                             QStringLiteral("Export Premiere / Resolve XML\u2026"), QString(),
                             QStringLiteral("Export Captions\u2026"), QStringLiteral("Export Transcript\u2026"),
                             QStringLiteral("Mark Cut Words in Captions and Transcript"),
                             QStringLiteral("Punch-in camera cuts"), QStringLiteral("Tighten cuts")};
    // Shortcuts run parallel to the titles by index: Ctrl+O at 0, Ctrl+Shift+O at 2, Ctrl+E at 6,
    // Ctrl+Shift+E at 7 and Ctrl+Shift+X at 8. An empty QKeySequence means the entry has no
    // shortcut.
    const QList<QKeySequence> shortcuts{QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(),
                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
                                        QKeySequence(), QKeySequence(), QKeySequence(), QKeySequence(Qt::CTRL | Qt::Key_E),
                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X), QKeySequence(), QKeySequence(),
                                        QKeySequence(), QKeySequence(), QKeySequence(), QKeySequence(), QKeySequence()};
    EXPECT_TRUE(entries.at(5)->isSeparator());
    EXPECT_TRUE(entries.at(10)->isSeparator());
    ASSERT_NE(entries.at(3)->menu(), nullptr);
    // Without remembered projects the recent menu holds only a disabled "Clear Menu".
    ASSERT_EQ(entries.at(3)->menu()->actions().size(), 1);
    EXPECT_FALSE(entries.at(3)->menu()->actions().first()->isEnabled());
    // Streaming i names the failing index, so a mismatch points at the entry.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries.at(i)->text(), titles.at(i)) << i;
        EXPECT_EQ(entries.at(i)->shortcut(), shortcuts.at(i)) << i;
    }

    // Enabled while work runs, and each entry reaches its own operation's dialog.
    model.setIsProcessing(true);
    // Every entry, the separators and the Open Recent submenu included, must stay enabled while
    // processing is set.
    for (QAction* entry : entries)
        EXPECT_TRUE(entry->isEnabled());
    model.setIsProcessing(false);
    // Processing is switched off first, and each dialog answers with no choice, so no operation
    // goes past its prompt.
    entries.at(0)->trigger();
    EXPECT_EQ(dialogs->openVideoCalls, 1);
    entries.at(1)->trigger();
    EXPECT_EQ(dialogs->episodeFilesCalls, 1);
    entries.at(2)->trigger();
    EXPECT_EQ(dialogs->openProjectCalls, 1);
    // Re-analyse with nothing imported opens no dialog, so its only visible effect is the status
    // message.
    entries.at(4)->trigger();
    EXPECT_EQ(model.statusMessage(), QStringLiteral("Nothing to re-analyse: import a recording first"));
    // Of entries 6 to 9 and 11 to 12, only entry 7 asks for a folder. The other five each ask for
    // a save path, which gives the five filters checked below.
    entries.at(6)->trigger();
    entries.at(7)->trigger();
    EXPECT_EQ(dialogs->folderCalls, 1);
    entries.at(8)->trigger();
    entries.at(9)->trigger();
    entries.at(11)->trigger();
    entries.at(12)->trigger();
    // The filters arrive in trigger order: clip, Final Cut Pro XML, Premiere/Resolve XML,
    // captions, transcript.
    ASSERT_EQ(dialogs->saveFilters.size(), 5);
    EXPECT_TRUE(dialogs->saveFilters.at(0).contains(QStringLiteral("*.mp4")));
    EXPECT_TRUE(dialogs->saveFilters.at(1).contains(QStringLiteral("*.fcpxml")));
    EXPECT_TRUE(dialogs->saveFilters.at(2).contains(QStringLiteral("*.xml")));
    // The caption and transcript filters are compared whole, which fixes both the formats offered
    // and their order.
    EXPECT_EQ(dialogs->saveFilters.at(3), QStringLiteral("SubRip Subtitles (*.srt);;WebVTT Subtitles (*.vtt)"));
    EXPECT_EQ(dialogs->saveFilters.at(4), QStringLiteral("Plain Text (*.txt);;JSON Transcript (*.json)"));

    // Esc cancels an export, and only takes the key while one runs.
    const QList<QAction*> windowActions = window.actions();
    // The Escape action is searched for among the window's own actions, not the File menu's
    // entries.
    const auto escape = std::find_if(windowActions.begin(), windowActions.end(), [](QAction* action) {
        return action->shortcut() == QKeySequence(Qt::Key_Escape);
    });
    ASSERT_NE(escape, windowActions.end());
    // It is disabled here because no export has started; every save dialog answered with no
    // choice.
    EXPECT_FALSE((*escape)->isEnabled());

    // The punch-in switch starts off, sets the view model, and is remembered for the next window.
    QAction* punchIn = entries.at(14);
    EXPECT_TRUE(punchIn->isCheckable());
    EXPECT_FALSE(punchIn->isChecked());
    EXPECT_FALSE(model.punchInCuts());
    punchIn->trigger();
    EXPECT_TRUE(model.punchInCuts());
    // A second view model and menu bar built on the same settings stand for the next window, and
    // must read the stored punch-in switch.
    StudioViewModel nextModel(StudioServices{dialogs, {}, {}, {}});
    nextModel.setSettings(settings);
    QWidget nextWindow;
    QMenuBar* nextBar = createStudioMenuBar(nextModel, nextWindow);
    EXPECT_TRUE(nextModel.punchInCuts());
    EXPECT_TRUE(nextBar->actions().first()->menu()->actions().at(14)->isChecked());

    // Tighten starts off and is the remembered setting the inspector's switch shows too: a change
    // from either side reaches the other.
    QAction* tighten = entries.at(15);
    EXPECT_TRUE(tighten->isCheckable());
    EXPECT_FALSE(tighten->isChecked());
    EXPECT_FALSE(model.tightenCuts());
    tighten->trigger();
    EXPECT_TRUE(model.tightenCuts());
    EXPECT_TRUE(settings->tightenCuts());
    // Changing the model directly must uncheck the menu entry, so the binding also runs from the
    // model back to the menu.
    model.setTightenCuts(false);
    EXPECT_FALSE(tighten->isChecked());
    // It is set back on before the third window, so that window's checked entry can only come from
    // the stored setting.
    model.setTightenCuts(true);
    StudioViewModel thirdModel(StudioServices{dialogs, {}, {}, {}});
    thirdModel.setSettings(settings);
    QWidget thirdWindow;
    EXPECT_TRUE(createStudioMenuBar(thirdModel, thirdWindow)->actions().first()->menu()->actions().at(15)->isChecked());

    // Cut words are marked in the episode's text files until the user chooses to leave them out.
    QAction* markRemoved = entries.at(13);
    // It starts checked: by default, cut words are marked.
    EXPECT_TRUE(markRemoved->isChecked());
    // One trigger unchecks it, sets the model's choice to leftOut and stores false in the
    // settings.
    markRemoved->trigger();
    EXPECT_EQ(model.removedWordsShown(), DeletedWordsShown::leftOut);
    EXPECT_FALSE(settings->markRemovedWords());
}

} // namespace
} // namespace orvane
