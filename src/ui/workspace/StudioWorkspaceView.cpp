/*
 * Lays out and paints the studio window's root view. The constructor creates five child views that
 * share the same view model. resizeEvent stacks them in fixed bands: the title bar at its fixed
 * height on top, the timeline deck at kDeckHeight on the bottom, and between them a row of rail,
 * stage and inspector, where the stage takes whatever width is left. Each band leaves a one-pixel
 * gap, and paintEvent fills those gaps with divider colours over the canvas.
 */
#include "StudioWorkspaceView.h"

#include "CenterStageView.h"
#include "HighlightsRailView.h"
#include "StudioColors.h"
#include "StudioInspectorView.h"
#include "TapeTimelineDeckView.h"
#include "TitleBarView.h"

#include <QPainter>

namespace orvane {

StudioWorkspaceView::StudioWorkspaceView(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
    , titleBar_(new TitleBarView(viewModel, this))
    , rail_(new HighlightsRailView(viewModel, this))
    , stage_(new CenterStageView(viewModel, this))
    , inspector_(new StudioInspectorView(viewModel, this))
    , deck_(new TapeTimelineDeckView(viewModel, this))
{
    // paintEvent fills the whole rect with the canvas colour, so Qt can skip erasing the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Gives a starting size only; the children are placed in resizeEvent.
    resize(kDefaultWidth, kDefaultHeight);
}

void StudioWorkspaceView::setMenuBar(QMenuBar* menuBar)
{
    titleBar_->setMenuBar(menuBar);
}

void StudioWorkspaceView::resizeEvent(QResizeEvent*)
{
    const int w = width();
    // At the default 1480x920: rowTop = 46 + 1 = 47, deckTop = 920 - 178 = 742, rowHeight = 742 -
    // 1 - 47 = 694, inspectorLeft = 1480 - 274 = 1206.
    const int rowTop = TitleBarView::kHeight + kDividerThickness;
    const int deckTop = height() - kDeckHeight;
    // Clamped at 0 so a window shorter than the title bar plus deck gives an empty row instead of
    // a negative height.
    const int rowHeight = std::max(0, deckTop - kDividerThickness - rowTop);
    const int inspectorLeft = w - kInspectorWidth;
    const int stageLeft = HighlightsRailView::kWidth + kDividerThickness;

    titleBar_->setGeometry(0, 0, w, TitleBarView::kHeight);
    rail_->setGeometry(0, rowTop, HighlightsRailView::kWidth, rowHeight);
    // The stage spans from one pixel past the rail to one pixel before the inspector, and
    // collapses to zero width when they meet.
    stage_->setGeometry(stageLeft, rowTop, std::max(0, inspectorLeft - kDividerThickness - stageLeft), rowHeight);
    inspector_->setGeometry(inspectorLeft, rowTop, kInspectorWidth, rowHeight);
    deck_->setGeometry(0, deckTop, w, kDeckHeight);
}

void StudioWorkspaceView::paintEvent(QPaintEvent*)
{
    // The parts paint themselves; the root shows the canvas and the dividers in the gaps between them.
    QPainter painter(this);
    painter.fillRect(rect(), studioColor(StudioTheme::canvas));
    const int rowTop = TitleBarView::kHeight + kDividerThickness;
    const int deckTop = height() - kDeckHeight;
    const QColor hairline = studioColor(StudioTheme::hairline);
    painter.fillRect(QRect(0, TitleBarView::kHeight, width(), kDividerThickness), hairline);
    // This divider and the next fill exactly the one-pixel gaps that resizeEvent leaves beside the
    // stage.
    painter.fillRect(QRect(HighlightsRailView::kWidth, rowTop, kDividerThickness, deckTop - rowTop), hairline);
    painter.fillRect(QRect(width() - kInspectorWidth - kDividerThickness, rowTop, kDividerThickness, deckTop - rowTop),
                     hairline);
    // The line above the deck uses the stronger hairline colour.
    painter.fillRect(QRect(0, deckTop - kDividerThickness, width(), kDividerThickness),
                     studioColor(StudioTheme::hairlineStrong));
}

} // namespace orvane
