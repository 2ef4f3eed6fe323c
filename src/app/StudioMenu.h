#pragma once

class QMenuBar;
class QWidget;

namespace orvane {

class StudioViewModel;

// The studio's menu bar: a File menu with the imports (one recording, a multi-camera episode), the project commands (Open Project…, Open
// Recent, Re-analyse Episode) and the three exports, then the caption and transcript exports and
// the "Punch-in camera cuts" switch (remembered by the view model's settings), always enabled, each calling one
// view-model operation. The shortcuts are also registered on shortcutHost, so they work wherever
// the menu bar is shown.
QMenuBar* createStudioMenuBar(StudioViewModel& viewModel, QWidget& shortcutHost);

} // namespace orvane
