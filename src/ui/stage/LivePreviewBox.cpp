/*
 * Shows either the headless still view or an installed live widget in the stage's preview box,
 * with the caption overlay always raised above both. choosePicture decides which one is shown; it
 * runs at construction, on each install and on each headless-mode change.
 */
#include "LivePreviewBox.h"

#include "HeadlessPreviewView.h"
#include "PreviewCaptionOverlay.h"
#include "StudioColors.h"
#include "StudioViewModel.h"

#include <QPainter>

namespace orvane {

LivePreviewBox::LivePreviewBox(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
    , headless_(new HeadlessPreviewView(viewModel, this))
    , overlay_(new PreviewCaptionOverlay(viewModel, this))
{
    connect(&viewModel_, &StudioViewModel::isHeadlessSnapshotChanged, this, &LivePreviewBox::choosePicture);
    choosePicture();
}

void LivePreviewBox::setLivePreviewWidget(QWidget* preview)
{
    // A replaced widget is hidden at once and deleted later. live_ is a QPointer, so it reads null
    // if the widget is destroyed elsewhere.
    if (live_) {
        live_->hide();
        live_->deleteLater();
    }
    live_ = preview;
    if (live_) {
        live_->setParent(this);
        live_->setGeometry(boxRect());
    }
    choosePicture();
}

QRect LivePreviewBox::boxRect() const
{
    // For example, a 276 x 490 widget gives a 274 x 488 box at (1, 1).
    return rect().adjusted(kOutlineBleed, kOutlineBleed, -kOutlineBleed, -kOutlineBleed);
}

void LivePreviewBox::choosePicture()
{
    const bool useLive = live_ && !viewModel_.isHeadlessSnapshot();
    headless_->setVisible(!useLive);
    if (live_)
        live_->setVisible(useLive);
    overlay_->raise();
}

void LivePreviewBox::resizeEvent(QResizeEvent*)
{
    const QRect box = boxRect();
    headless_->setGeometry(box);
    if (live_)
        live_->setGeometry(box);
    // The overlay covers the whole widget, not just the box, so its corner mask can also paint the
    // bleed margin.
    overlay_->setGeometry(rect());
    overlay_->setBoxRect(QRectF(box));
}

void LivePreviewBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(boxRect(), studioColor(StudioTheme::monitorMatte));
}

} // namespace orvane
