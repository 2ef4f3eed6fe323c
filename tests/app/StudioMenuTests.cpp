// The File menu: entries, order, titles, shortcuts, always enabled, each calling its operation.
#include "StudioMenu.h"
#include "StudioViewModel.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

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

    std::optional<std::filesystem::path> openProjectFile(const QString&) override
    {
        ++openProjectCalls;
        return std::nullopt;
    }

    int openVideoCalls = 0;
    int openProjectCalls = 0;
    QStringList saveFilters;
};

TEST(StudioMenu, FileMenuListsImportProjectCommandsAndTheThreeExportsWithTheirShortcuts)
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
    ASSERT_EQ(entries.size(), 8);
    const QStringList titles{QStringLiteral("Import Multi-Cam Video\u2026"), QStringLiteral("Open Project\u2026"),
                             QStringLiteral("Open Recent"), QStringLiteral("Re-analyse Episode"), QString(),
                             QStringLiteral("Export 9:16 HEVC Clip\u2026"), QStringLiteral("Export Final Cut Pro XML\u2026"),
                             QStringLiteral("Export Premiere / Resolve XML\u2026")};
    const QList<QKeySequence> shortcuts{QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
                                        QKeySequence(), QKeySequence(), QKeySequence(), QKeySequence(Qt::CTRL | Qt::Key_E),
                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X), QKeySequence()};
    EXPECT_TRUE(entries.at(4)->isSeparator());
    ASSERT_NE(entries.at(2)->menu(), nullptr);
    // Without remembered projects the recent menu holds only a disabled "Clear Menu".
    ASSERT_EQ(entries.at(2)->menu()->actions().size(), 1);
    EXPECT_FALSE(entries.at(2)->menu()->actions().first()->isEnabled());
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
    entries.at(1)->trigger();
    EXPECT_EQ(dialogs->openProjectCalls, 1);
    entries.at(3)->trigger();
    EXPECT_EQ(model.statusMessage(), QStringLiteral("Nothing to re-analyse: import a recording first"));
    entries.at(5)->trigger();
    entries.at(6)->trigger();
    entries.at(7)->trigger();
    ASSERT_EQ(dialogs->saveFilters.size(), 3);
    EXPECT_TRUE(dialogs->saveFilters.at(0).contains(QStringLiteral("*.mp4")));
    EXPECT_TRUE(dialogs->saveFilters.at(1).contains(QStringLiteral("*.fcpxml")));
    EXPECT_TRUE(dialogs->saveFilters.at(2).contains(QStringLiteral("*.xml")));
}

} // namespace
} // namespace orvane
