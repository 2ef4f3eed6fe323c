/*
 * Builds the inspector panel as a painted heading strip above a scroll area that holds the
 * InspectorColumn, with the scroll area placed by hand in resizeEvent. headingHeight() measures
 * the heading font and is shared by resizeEvent, which puts the scroll area just below the strip,
 * and paintEvent, which fills the background and draws the heading inside that strip.
 */
#include "StudioInspectorView.h"

#include "InspectorColumn.h"
#include "StudioColors.h"
#include "StudioFonts.h"
#include "StudioScrollBars.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>

#include <cmath>

namespace orvane {
namespace {

constexpr double kPaddingH = 18;
constexpr double kHeadingTop = 16;
constexpr double kHeadingBottom = 14;
constexpr double kHeadingPx = 15;

const QString kHeading = QStringLiteral("Inspector");

} // namespace

StudioInspectorView::StudioInspectorView(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , scrollArea_(new QScrollArea(this))
    , column_(new InspectorColumn(viewModel))
{
    // paintEvent fills the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    scrollArea_->setWidget(column_);
    // The column takes the viewport's width, and with the horizontal bar off only vertical
    // scrolling is left.
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    makeScrollAreaClear(*scrollArea_);
}

double StudioInspectorView::headingHeight() const
{
    const QFontMetricsF metrics(studioFont(*this, StudioFontFace::system, kHeadingPx, QFont::DemiBold), this);
    // Rounded up so the scroll area's integer top never cuts into the heading; e.g. 16 + 19.5 + 14
    // = 49.5 gives 50.
    return std::ceil(kHeadingTop + metrics.height() + kHeadingBottom);
}

void StudioInspectorView::resizeEvent(QResizeEvent*)
{
    const int top = static_cast<int>(headingHeight());
    scrollArea_->setGeometry(0, top, width(), std::max(0, height() - top));
}

void StudioInspectorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), studioColor(StudioTheme::deck));
    const QFont font = studioFont(*this, StudioFontFace::system, kHeadingPx, QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(studioColor(StudioTheme::textPrimary));
    painter.drawText(QRectF(kPaddingH, kHeadingTop, width() - 2 * kPaddingH, QFontMetricsF(font, this).height()),
                     Qt::AlignLeft | Qt::AlignVCenter, kHeading);
}

} // namespace orvane
