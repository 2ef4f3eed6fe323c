/*
 * Lays out the centre column on every resize: the transport bar takes the full width at the
 * bottom, the live preview box keeps its fixed width against the right edge, and the 2 × 2 camera
 * wall fills what is left to its left. The two heading rectangles are computed in resizeEvent and
 * only drawn in paintEvent, so the headings depend on a resize having happened. One
 * CameraMonitorFeed is created here and shared by all four tiles.
 */
#include "CenterStageView.h"

#include "CameraMonitorFeed.h"
#include "CameraMonitorTile.h"
#include "LivePreviewBox.h"
#include "StudioColors.h"
#include "StudioFonts.h"
#include "TransportBarView.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orvane {
namespace {

constexpr double kPaddingH = 20;
constexpr double kPaddingTop = 16;
constexpr double kPaddingBottom = 14;
constexpr double kBlockSpacing = 20;
constexpr double kHeadingSpacing = 10;
constexpr double kWallSpacing = 12;
constexpr double kHeadingPx = 15;

const QString kStageHeading = QStringLiteral("Stage");
const QString kPreviewHeading = QStringLiteral("Live Preview");

// A face rectangle grown by the outline bleed, rounded to whole pixels for the widget.
QRect withBleed(const QRectF& face, int bleed)
{
    // toAlignedRect rounds outward so the whole face is covered, and the bleed is then added back
    // so the tile's own inset face lines up with the planned one.
    return face.toAlignedRect().adjusted(-bleed, -bleed, bleed, bleed);
}

} // namespace

CenterStageView::CenterStageView(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , previewBox_(new LivePreviewBox(viewModel, this))
    , transport_(new TransportBarView(viewModel, this))
    , monitorFeed_(new CameraMonitorFeed(viewModel, this))
{
    // Cameras are numbered from 1, so index 0 becomes "Cam 1", and every tile draws from the same
    // feed.
    for (std::size_t i = 0; i < monitors_.size(); ++i) {
        const auto camera = static_cast<qint64>(i + 1);
        monitors_[i] = new CameraMonitorTile(viewModel, camera, QStringLiteral("Cam %1").arg(camera), this,
                                             monitorFeed_);
    }
}

double CenterStageView::headingHeight() const
{
    return QFontMetricsF(studioFont(*this, StudioFontFace::system, kHeadingPx, QFont::DemiBold), this).height();
}

void CenterStageView::resizeEvent(QResizeEvent*)
{
    const int transportTop = height() - TransportBarView::kHeight;
    transport_->setGeometry(0, transportTop, width(), TransportBarView::kHeight);

    // The content row sits between the paddings and above the transport bar.
    const QRectF row(kPaddingH, kPaddingTop, width() - 2 * kPaddingH, transportTop - kPaddingTop - kPaddingBottom);
    const double heading = headingHeight();
    const double contentTop = row.top() + heading + kHeadingSpacing;
    // Clamped to zero so a very short widget gives empty tiles rather than negative heights.
    const double contentHeight = std::max(0.0, row.bottom() - contentTop);

    const QRectF previewBlock(row.right() - LivePreviewBox::kWidth, row.top(), LivePreviewBox::kWidth, row.height());
    previewHeading_ = QRectF(previewBlock.left(), row.top(), previewBlock.width(), heading);
    previewBox_->setGeometry(withBleed(QRectF(previewBlock.left(), contentTop, LivePreviewBox::kWidth, contentHeight),
                                       LivePreviewBox::kOutlineBleed));

    // The stage block takes whatever width the preview and spacing leave, clamped at zero.
    const QRectF stageBlock(row.left(), row.top(), std::max(0.0, previewBlock.left() - kBlockSpacing - row.left()),
                            row.height());
    stageHeading_ = QRectF(stageBlock.left(), row.top(), stageBlock.width(), heading);
    // Two tiles and one gap per row; e.g. a 612-pixel stage block gives two 300-pixel tiles.
    const double tileWidth = std::max(0.0, (stageBlock.width() - kWallSpacing) / 2);
    const double tileHeight = std::max(0.0, (contentHeight - kWallSpacing) / 2);
    for (std::size_t i = 0; i < monitors_.size(); ++i) {
        // Column from i % 2 and row from i / 2, so cameras 1 and 2 form the top row and 3 and 4
        // the bottom.
        const double x = stageBlock.left() + static_cast<double>(i % 2) * (tileWidth + kWallSpacing);
        const double y = contentTop + static_cast<double>(i / 2) * (tileHeight + kWallSpacing);
        monitors_[i]->setGeometry(withBleed(QRectF(x, y, tileWidth, tileHeight), CameraMonitorTile::kOutlineBleed));
    }
}

void CenterStageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), studioColor(StudioTheme::canvas));
    painter.setFont(studioFont(*this, StudioFontFace::system, kHeadingPx, QFont::DemiBold));
    painter.setPen(studioColor(StudioTheme::textPrimary));
    painter.drawText(stageHeading_, Qt::AlignLeft | Qt::AlignVCenter, kStageHeading);
    painter.drawText(previewHeading_, Qt::AlignLeft | Qt::AlignVCenter, kPreviewHeading);
}

} // namespace orvane
