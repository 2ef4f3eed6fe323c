// The File menu: entries, order, titles, shortcuts, always enabled, each calling its operation.
#include "StudioMenu.h"
#include "StudioViewModel.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane {
namespace {

class AnswerNothingDialogs final : public StudioDialogs {
public:
    std::optional<std::filesystem::path> openVideo(const QString&) override
    {
        ++openVideoCalls;
        return std::nullopt;
    }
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

    int openVideoCalls = 0;
    int folderCalls = 0;
    QStringList saveFilters;
};

TEST(StudioMenu, FileMenuListsImportAndTheExportsWithTheirShortcuts)
{
    auto dialogs = std::make_shared<AnswerNothingDialogs>();
    StudioViewModel model(StudioServices{dialogs, {}, {}, {}});
    QWidget window;
    QMenuBar* menuBar = createStudioMenuBar(model, window);
    ASSERT_EQ(menuBar->actions().size(), 1);
    QMenu* file = menuBar->actions().first()->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->title(), QStringLiteral("File"));

    const QList<QAction*> entries = file->actions();
    ASSERT_EQ(entries.size(), 6);
    const QStringList titles{QStringLiteral("Import Multi-Cam Video\u2026"), QString(),
                             QStringLiteral("Export 9:16 HEVC Clip\u2026"), QStringLiteral("Export All Highlights\u2026"),
                             QStringLiteral("Export Final Cut Pro XML\u2026"),
                             QStringLiteral("Export Premiere / Resolve XML\u2026")};
    const QList<QKeySequence> shortcuts{QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(), QKeySequence(Qt::CTRL | Qt::Key_E),
                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X), QKeySequence()};
    EXPECT_TRUE(entries.at(1)->isSeparator());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries.at(i)->text(), titles.at(i)) << i;
        EXPECT_EQ(entries.at(i)->shortcut(), shortcuts.at(i)) << i;
    }

    // Enabled while work runs, and each entry reaches its own operation's dialog.
    model.setIsProcessing(true);
    for (QAction* entry : entries)
        EXPECT_TRUE(entry->isEnabled());
    model.setIsProcessing(false);
    entries.at(0)->trigger();
    EXPECT_EQ(dialogs->openVideoCalls, 1);
    entries.at(2)->trigger();
    entries.at(3)->trigger();
    EXPECT_EQ(dialogs->folderCalls, 1);
    entries.at(4)->trigger();
    entries.at(5)->trigger();
    ASSERT_EQ(dialogs->saveFilters.size(), 3);
    EXPECT_TRUE(dialogs->saveFilters.at(0).contains(QStringLiteral("*.mp4")));
    EXPECT_TRUE(dialogs->saveFilters.at(1).contains(QStringLiteral("*.fcpxml")));
    EXPECT_TRUE(dialogs->saveFilters.at(2).contains(QStringLiteral("*.xml")));

    // Esc cancels an export, and only takes the key while one runs.
    const QList<QAction*> windowActions = window.actions();
    const auto escape = std::find_if(windowActions.begin(), windowActions.end(), [](QAction* action) {
        return action->shortcut() == QKeySequence(Qt::Key_Escape);
    });
    ASSERT_NE(escape, windowActions.end());
    EXPECT_FALSE((*escape)->isEnabled());
}

} // namespace
} // namespace orvane
