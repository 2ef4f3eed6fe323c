/*
 * Builds the studio's menu bar: a styled, non-native bar holding one File menu whose commands each
 * forward to one StudioViewModel call. Keyboard shortcuts are attached to shortcutHost as well as
 * to the menu, so they fire anywhere in that window. The Open Recent submenu and the three
 * checkable switches read their state from the view model and follow its change signals, so menu
 * and model stay in step both ways. A separate Esc action, shown in no menu, cancels an export and
 * is enabled only while the model reports one running.
 */
#include "StudioMenu.h"

#include "StudioColors.h"
#include "StudioFonts.h"
#include "StudioViewModel.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace orvane {
namespace {

constexpr double kMenuTitlePx = 13;
constexpr double kMenuItemPx = 13;

QString cssColor(const StudioTheme::StudioColor& color)
{
    return styleSheetColor(studioColor(color));
}

// The menu bar sits inside the title bar, so it takes the bar's background and the palette's inks.
QString menuStyleSheet()
{
    // Placeholders: %1 is the secondary text colour of the bar titles, %2 the panel colour behind
    // an open title and the menus, %3 primary text, %4 the hairline of the menu border and
    // separators, and %5 the vermilion behind the hovered item, whose text turns white.
    return QStringLiteral(
               "QMenuBar { background: transparent; color: %1; border: none; }"
               "QMenuBar::item { background: transparent; padding: 4px 9px; border-radius: 6px; }"
               "QMenuBar::item:selected, QMenuBar::item:pressed { background: %2; color: %3; }"
               "QMenu { background: %2; color: %3; border: 1px solid %4; padding: 4px; }"
               "QMenu::item { padding: 5px 22px 5px 12px; border-radius: 5px; }"
               "QMenu::item:selected { background: %5; color: white; }"
               "QMenu::separator { height: 1px; background: %4; margin: 4px 6px; }")
        .arg(cssColor(StudioTheme::textSecondary), cssColor(StudioTheme::panel), cssColor(StudioTheme::textPrimary),
             cssColor(StudioTheme::hairline), cssColor(StudioTheme::vermilion));
}

// Adds a titled item. A non-empty shortcut is also registered on shortcutHost with window context,
// so it works from whichever child of that window has focus, even while the menu is closed. With
// an empty sequence the item is reachable only through the menu.
QAction* addCommand(QMenu& menu, QWidget& shortcutHost, const QString& title, const QKeySequence& shortcut)
{
    QAction* action = menu.addAction(title);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        shortcutHost.addAction(action);
    }
    return action;
}

// "Open Recent": the last projects, newest first, rebuilt each time it opens, and "Clear Menu".
void addRecentProjectsMenu(QMenu& file, StudioViewModel& viewModel)
{
    QMenu* recent = file.addMenu(QStringLiteral("Open Recent"));
    recent->setFont(file.font());
    StudioViewModel* model = &viewModel;
    // clear() deletes the entries the menu owns, along with their connections, so each rebuild
    // starts fresh and no project gets two open handlers.
    auto rebuild = [recent, model] {
        recent->clear();
        for (const QString& project : model->recentProjects()) {
            QAction* entry = recent->addAction(QFileInfo(project).fileName());
            entry->setToolTip(project);
            // The path text goes through QFile::encodeName, the local 8-bit file-name encoding,
            // before it becomes a std::filesystem::path.
            QObject::connect(entry, &QAction::triggered, model,
                             [model, project] { model->openProject(std::filesystem::path(QFile::encodeName(project).toStdString())); });
        }
        // The separator appears only when at least one project entry sits above Clear Menu. With
        // no projects, the submenu holds just a disabled Clear Menu.
        if (!recent->isEmpty()) recent->addSeparator();
        QAction* clear = recent->addAction(QStringLiteral("Clear Menu"));
        clear->setEnabled(!model->recentProjects().isEmpty());
        QObject::connect(clear, &QAction::triggered, model, [model] { model->clearRecentProjects(); });
    };
    // Rebuilt just before it opens and whenever the list changes. Both connections use the submenu
    // as context, so they end when it is destroyed.
    QObject::connect(recent, &QMenu::aboutToShow, recent, rebuild);
    QObject::connect(model, &StudioViewModel::recentProjectsChanged, recent, rebuild);
    // First build now, so the submenu has its entries before any signal arrives.
    rebuild();
}

} // namespace

QMenuBar* createStudioMenuBar(StudioViewModel& viewModel, QWidget& shortcutHost)
{
    // Owned by shortcutHost through its parent. setNativeMenuBar(false) keeps it a widget inside
    // the window, which the caller can place, instead of handing it to a platform-wide menu bar.
    auto* menuBar = new QMenuBar(&shortcutHost);
    menuBar->setNativeMenuBar(false);
    menuBar->setStyleSheet(menuStyleSheet());
    // The bar's titles use medium weight, and the File menu's items below use normal weight at the
    // same size.
    menuBar->setFont(studioFont(shortcutHost, StudioFontFace::system, kMenuTitlePx, QFont::Medium));

    QMenu* file = menuBar->addMenu(QStringLiteral("File"));
    file->setFont(studioFont(shortcutHost, StudioFontFace::system, kMenuItemPx, QFont::Normal));

    // Titles end in the ellipsis character; there is no command for a second window.
    QAction* import = addCommand(*file, shortcutHost, QStringLiteral("Import Multi-Cam Video\u2026"),
                                 QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction* importMultiCamera =
        addCommand(*file, shortcutHost, QStringLiteral("Import Multi-Camera Episode\u2026"), QKeySequence());
    QAction* openProject = addCommand(*file, shortcutHost, QStringLiteral("Open Project\u2026"),
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    addRecentProjectsMenu(*file, viewModel);
    QAction* reanalyse = addCommand(*file, shortcutHost, QStringLiteral("Re-analyse Episode"), QKeySequence());
    file->addSeparator();
    QAction* exportClip = addCommand(*file, shortcutHost, QStringLiteral("Export 9:16 HEVC Clip\u2026"),
                                     QKeySequence(Qt::CTRL | Qt::Key_E));
    QAction* exportAll = addCommand(*file, shortcutHost, QStringLiteral("Export All Highlights\u2026"),
                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    QAction* exportFinalCut = addCommand(*file, shortcutHost, QStringLiteral("Export Final Cut Pro XML\u2026"),
                                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));
    QAction* exportPremiere = addCommand(*file, shortcutHost, QStringLiteral("Export Premiere / Resolve XML\u2026"),
                                         QKeySequence());

    file->addSeparator();
    QAction* exportCaptions = addCommand(*file, shortcutHost, QStringLiteral("Export Captions\u2026"), QKeySequence());
    QAction* exportTranscript =
        addCommand(*file, shortcutHost, QStringLiteral("Export Transcript\u2026"), QKeySequence());
    QAction* markRemoved =
        addCommand(*file, shortcutHost, QStringLiteral("Mark Cut Words in Captions and Transcript"), QKeySequence());
    markRemoved->setCheckable(true);
    QAction* punchIn = addCommand(*file, shortcutHost, QStringLiteral("Punch-in camera cuts"), QKeySequence());
    punchIn->setCheckable(true);
    QAction* tighten = addCommand(*file, shortcutHost, QStringLiteral("Tighten cuts"), QKeySequence());
    tighten->setCheckable(true);

    StudioViewModel* model = &viewModel;
    // The view model remembers the choice with the studio's other settings.
    punchIn->setChecked(model->punchInCuts());
    // Two-way binding: a click calls the setter, and the model's change signal sets the check
    // back. setChecked with an unchanged value emits no toggled, so the round trip stops there.
    QObject::connect(punchIn, &QAction::toggled, model, [model](bool checked) { model->setPunchInCuts(checked); });
    QObject::connect(model, &StudioViewModel::punchInCutsChanged, punchIn,
                     [model, punchIn] { punchIn->setChecked(model->punchInCuts()); });
    // Checked, cut words show in brackets ("[um]"); unchecked, the files leave them out.
    const auto marking = [model] { return model->removedWordsShown() == DeletedWordsShown::marked; };
    // Set before toggled is connected, so the initial state is not written back to the model.
    markRemoved->setChecked(marking());
    QObject::connect(markRemoved, &QAction::toggled, model, [model](bool checked) {
        model->setRemovedWordsShown(checked ? DeletedWordsShown::marked : DeletedWordsShown::leftOut);
    });
    QObject::connect(model, &StudioViewModel::removedWordsShownChanged, markRemoved,
                     [marking, markRemoved] { markRemoved->setChecked(marking()); });
    // The same remembered setting as the inspector's Tighten switch.
    tighten->setChecked(model->tightenCuts());
    QObject::connect(tighten, &QAction::toggled, model, [model](bool checked) { model->setTightenCuts(checked); });
    QObject::connect(model, &StudioViewModel::tightenCutsChanged, tighten,
                     [model, tighten] { tighten->setChecked(model->tightenCuts()); });
    QObject::connect(exportCaptions, &QAction::triggered, model, [model] { model->exportCaptions(); });
    QObject::connect(exportTranscript, &QAction::triggered, model, [model] { model->exportTranscript(); });
    QObject::connect(import, &QAction::triggered, model, [model] { model->openVideoPanel(); });
    QObject::connect(importMultiCamera, &QAction::triggered, model, [model] { model->openMultiCameraPanel(); });
    QObject::connect(openProject, &QAction::triggered, model, [model] { model->openProjectPanel(); });
    QObject::connect(reanalyse, &QAction::triggered, model, [model] { model->reanalyseEpisode(); });
    QObject::connect(exportClip, &QAction::triggered, model, [model] { model->exportSelectedClipHEVC(); });
    // One export call serves both XML items: Final Cut Pro passes false, and Premiere / Resolve
    // passes true.
    QObject::connect(exportFinalCut, &QAction::triggered, model, [model] { model->exportXML(false); });
    QObject::connect(exportPremiere, &QAction::triggered, model, [model] { model->exportXML(true); });
    QObject::connect(exportAll, &QAction::triggered, model, [model] { model->exportAllHighlights(); });

    // Esc stops a running export. The shortcut exists only while one runs, so Esc keeps its other
    // uses (closing a sheet) the rest of the time.
    auto* cancelExport = new QAction(QStringLiteral("Cancel Export"), &shortcutHost);
    cancelExport->setShortcut(QKeySequence(Qt::Key_Escape));
    cancelExport->setShortcutContext(Qt::WindowShortcut);
    // Starts disabled, then follows isExporting through isExportingChanged. The action belongs to
    // shortcutHost alone, so it never appears in the File menu.
    cancelExport->setEnabled(false);
    shortcutHost.addAction(cancelExport);
    QObject::connect(cancelExport, &QAction::triggered, model, [model] { model->cancelExport(); });
    QObject::connect(model, &StudioViewModel::isExportingChanged, cancelExport,
                     [model, cancelExport] { cancelExport->setEnabled(model->isExporting()); });
    return menuBar;
}

} // namespace orvane
