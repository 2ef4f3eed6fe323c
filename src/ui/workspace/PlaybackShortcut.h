#pragma once

class QShortcut;
class QWidget;

namespace orvane {

class StudioViewModel;

// Whether a key press in this widget types text (line and text editors, spin boxes, editable combo
// boxes), so the space bar belongs to it.
bool isTextEntryWidget(const QWidget* widget);

// The space bar toggles playback while the window is active and no text field has the focus.
// The shortcut belongs to the window.
QShortcut& installPlaybackShortcut(QWidget& window, StudioViewModel& viewModel);

} // namespace orvane
