/*
 * Stacks the header in a fixed strip at the top of the deck over the tracks view, which takes the
 * remaining height; both are placed again on every resize.
 */
#include "TapeTimelineDeckView.h"

#include "TapeTracksView.h"
#include "TimelineHeaderView.h"

namespace orvane {

TapeTimelineDeckView::TapeTimelineDeckView(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , header_(new TimelineHeaderView(viewModel, this))
    , tracks_(new TapeTracksView(viewModel, this))
{
}

void TapeTimelineDeckView::resizeEvent(QResizeEvent*)
{
    header_->setGeometry(0, 0, width(), TimelineHeaderView::kHeight);
    // The max keeps the tracks' height from going negative when the deck is shorter than the
    // header.
    tracks_->setGeometry(0, TimelineHeaderView::kHeight, width(), std::max(0, height() - TimelineHeaderView::kHeight));
}

} // namespace orvane
