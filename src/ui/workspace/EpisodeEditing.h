#pragma once

class QWidget;

namespace orvane {

class StudioViewModel;
class StudioWorkspaceView;

// The editing affordances of the studio window, which render runs leave out: editing highlights
// in the rail, trim handles on the timeline, the caption editor (from the rail's and the
// inspector's context menus), undo and redo (Ctrl+Z, Ctrl+Shift+Z) and Esc to stop an analysis.
void installEpisodeEditing(QWidget& window, StudioWorkspaceView& workspace, StudioViewModel& viewModel);

} // namespace orvane
