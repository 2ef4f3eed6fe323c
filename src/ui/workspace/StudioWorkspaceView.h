#pragma once

#include <QWidget>

class QMenuBar;

namespace orvane {

class CenterStageView;
class HighlightsRailView;
class StudioInspectorView;
class StudioViewModel;
class TapeTimelineDeckView;
class TitleBarView;

// The root view of the studio window, and what the render modes draw: the title bar over the main
// row (highlights rail, centre stage, inspector) over the timeline deck, with hairline dividers
// between them. It keeps no state; every part reads the view model.
class StudioWorkspaceView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDefaultWidth = 1480;
    static constexpr int kDefaultHeight = 920;
    static constexpr int kInspectorWidth = 274;
    static constexpr int kDeckHeight = 178;
    static constexpr int kDividerThickness = 1;

    explicit StudioWorkspaceView(StudioViewModel& viewModel, QWidget* parent = nullptr);

    StudioViewModel& viewModel() { return viewModel_; }
    TitleBarView& titleBar() { return *titleBar_; }
    HighlightsRailView& rail() { return *rail_; }
    CenterStageView& stage() { return *stage_; }
    StudioInspectorView& inspector() { return *inspector_; }
    TapeTimelineDeckView& deck() { return *deck_; }

    // Hands the window's menu bar to the title bar, which shows it after the brand.
    void setMenuBar(QMenuBar* menuBar);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    StudioViewModel& viewModel_;
    TitleBarView* titleBar_ = nullptr;
    HighlightsRailView* rail_ = nullptr;
    CenterStageView* stage_ = nullptr;
    StudioInspectorView* inspector_ = nullptr;
    TapeTimelineDeckView* deck_ = nullptr;
};

} // namespace orvane
