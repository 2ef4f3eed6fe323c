#pragma once

class QMenuBar;
class QWidget;

namespace orvane {

class StudioViewModel;

// The studio's menu bar: a File menu with import and the three exports, then the caption and
// transcript exports and the remembered "Punch-in camera cuts" switch (QSettings), always
// enabled, each calling one view-model operation. The shortcuts are also registered on
// shortcutHost, so they work wherever the menu bar is shown.
QMenuBar* createStudioMenuBar(StudioViewModel& viewModel, QWidget& shortcutHost);

} // namespace orvane
