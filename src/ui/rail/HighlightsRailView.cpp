/*
 * Paints the rail's background and its header: the heading on the left and the number of hooks on
 * the right. The header's height comes from the taller of the two fonts plus padding. A scroll
 * area holding the card list fills the space below it, and a project change repaints the rail so
 * the count stays current.
 */
#include "HighlightsRailView.h"

#include "HighlightCardList.h"
#include "StudioColors.h"
#include "StudioFonts.h"
#include "StudioScrollBars.h"
#include "StudioViewModel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>

namespace orvane {
namespace {

constexpr double kPaddingH = 18;
constexpr double kPaddingTop = 16;
constexpr double kPaddingBottom = 12;
constexpr double kHeadingPx = 15;
constexpr double kCountPx = 12;

const QString kHeading = QStringLiteral("Episode Highlights");

} // namespace

HighlightsRailView::HighlightsRailView(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
    , scrollArea_(new QScrollArea(this))
    , cards_(new HighlightCardList(viewModel, scrollArea_))
{
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Keeps the card list as wide as the viewport; with horizontal scrolling off, the list wraps
    // to the rail's width and scrolls only vertically.
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setWidget(cards_);
    makeScrollAreaClear(*scrollArea_);
    connect(&viewModel_, &StudioViewModel::projectChanged, this, [this] { update(); });
}

double HighlightsRailView::headerHeight() const
{
    const QFontMetricsF heading(studioFont(*this, StudioFontFace::system, kHeadingPx, QFont::DemiBold), this);
    const QFontMetricsF count(studioFont(*this, StudioFontFace::monospaced, kCountPx, QFont::Medium), this);
    // For example, with a 20-pixel heading line and a 16-pixel count line: 16 + 20 + 12 = 48.
    return kPaddingTop + std::max(heading.height(), count.height()) + kPaddingBottom;
}

void HighlightsRailView::resizeEvent(QResizeEvent*)
{
    const int top = qRound(headerHeight());
    // std::max stops the height going negative when the rail is shorter than its header.
    scrollArea_->setGeometry(0, top, width(), std::max(0, height() - top));
}

void HighlightsRailView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), studioColor(StudioTheme::deck));
    // Both texts are drawn in this same rectangle, the heading aligned left and the count aligned
    // right.
    const QRectF header(kPaddingH, kPaddingTop, width() - 2 * kPaddingH, headerHeight() - kPaddingTop - kPaddingBottom);
    painter.setFont(studioFont(*this, StudioFontFace::system, kHeadingPx, QFont::DemiBold));
    painter.setPen(studioColor(StudioTheme::textPrimary));
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, kHeading);
    painter.setFont(studioFont(*this, StudioFontFace::monospaced, kCountPx, QFont::Medium));
    painter.setPen(studioColor(StudioTheme::textTertiary));
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(static_cast<qulonglong>(viewModel_.project().hooks.size())));
}

} // namespace orvane
