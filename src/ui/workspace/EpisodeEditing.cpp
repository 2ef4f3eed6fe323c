/*
 * Wires the studio window's editing features onto an existing workspace and view model: rail
 * editing, timeline trim handles and the caption editor sheet, an inspector context menu that
 * opens the caption editor, undo and redo actions on the window, and an Esc shortcut that cancels
 * a running analysis. Everything here is connected once, when the window is set up.
 */
#include "EpisodeEditing.h"

#include "CaptionEditorSheet.h"
#include "HighlightRailEditing.h"
#include "HighlightTrimHandles.h"
#include "HighlightsRailView.h"
#include "StudioInspectorView.h"
#include "StudioViewModel.h"
#include "StudioWorkspaceView.h"
#include "TapeTimelineDeckView.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QUndoStack>

namespace orvane {

void installEpisodeEditing(QWidget& window, StudioWorkspaceView& workspace, StudioViewModel& viewModel)
{
    new HighlightRailEditing(workspace.rail(), workspace.rail().cards(), viewModel);
    new HighlightTrimHandles(workspace.deck().tracks(), viewModel);
    installCaptionEditorSheet(window, viewModel);

    StudioInspectorView& inspector = workspace.inspector();
    inspector.setContextMenuPolicy(Qt::CustomContextMenu);
    // The inspector as the context object ends the connection when the inspector goes away; the
    // lambda holds references to it and to the view model.
    QObject::connect(&inspector, &QWidget::customContextMenuRequested, &inspector, [&inspector, &viewModel](const QPoint& at) {
        // A local menu: exec blocks until the menu closes, and the menu is then destroyed.
        QMenu menu;
        menu.addAction(QStringLiteral("Edit Captions\u2026"), &viewModel, [&viewModel] { viewModel.setShowCaptionEditor(true); });
        menu.exec(inspector.mapToGlobal(at));
    });

    // The undo stack's own actions enable and disable themselves as undo and redo become possible.
    QAction* undo = viewModel.undoStack().createUndoAction(&window, QStringLiteral("Undo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = viewModel.undoStack().createRedoAction(&window, QStringLiteral("Redo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* action : {undo, redo}) {
        // Added to the window with a window context, so the shortcuts work anywhere in the window,
        // with or without a menu.
        action->setShortcutContext(Qt::WindowShortcut);
        window.addAction(action);
    }

    // Esc stops a running analysis; like the export's Esc it only takes the key while there is
    // something to stop, so the two never compete and Esc keeps its other uses.
    auto* stop = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    // Set from the current state first; the isAnalysingChanged connection then keeps it in step.
    stop->setEnabled(viewModel.isAnalysing());
    QObject::connect(stop, &QShortcut::activated, &viewModel, [&viewModel] { viewModel.cancelAnalysis(); });
    QObject::connect(&viewModel, &StudioViewModel::isAnalysingChanged, stop,
                     [&viewModel, stop] { stop->setEnabled(viewModel.isAnalysing()); });
}

} // namespace orvane
