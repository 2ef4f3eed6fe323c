#pragma once

#include <QWidget>

namespace orvane {

class StudioViewModel;
class StudioWorkspaceView;

// The one studio window: no system title bar (the workspace draws its own), 1480 x 920 by default,
// never smaller than 1200 x 760, with the File menu in the title bar and resizable edges. It shows
// the live video preview, presents the sheets and takes the space bar for playback.
class StudioWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kDefaultSize{1480, 920};
    static constexpr QSize kMinimumSize{1200, 760};

    explicit StudioWindow(StudioViewModel& viewModel, QWidget* parent = nullptr);

    StudioWorkspaceView& workspace() { return *workspace_; }

    // Shows the window centred on the screen it opens on.
    void showCentred();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    StudioWorkspaceView* workspace_ = nullptr;
};

} // namespace orvane
