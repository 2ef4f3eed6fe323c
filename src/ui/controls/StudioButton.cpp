/*
 * Gives preset looks for studio buttons and a QAbstractButton that paints itself from one of them.
 * The button's size hint comes from the style's text metrics and height, while painting fills
 * whatever rect the layout gives it.
 */
#include "StudioButton.h"

#include "ShapePainting.h"
#include "StudioColors.h"
#include "StudioFonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace orvane {
namespace {

constexpr double kPressedOpacity = 0.7;
constexpr double kDisabledOpacity = 0.4;

} // namespace

StudioButtonStyle primaryExportButtonStyle()
{
    // The fields are in declaration order: fill, text, outline, text size, weight, height, radius
    // and horizontal padding.
    return {studioColor(StudioTheme::vermilion), whiteAt(), std::nullopt, 13.5, QFont::DemiBold, 40, 8, 12};
}

StudioButtonStyle secondaryExportButtonStyle()
{
    return {studioColor(StudioTheme::panel), studioColor(StudioTheme::textPrimary),
            studioColor(StudioTheme::hairlineStrong), 13, QFont::Medium, 38, 8, 12};
}

StudioButtonStyle prominentSheetButtonStyle()
{
    return {studioColor(StudioTheme::vermilion), whiteAt(), std::nullopt, 13, QFont::Medium, 26, 6, 12};
}

StudioButtonStyle defaultSheetButtonStyle()
{
    return {studioColor(StudioTheme::panel), studioColor(StudioTheme::textPrimary),
            studioColor(StudioTheme::hairlineStrong), 13, QFont::Normal, 26, 6, 12};
}

StudioButton::StudioButton(const QString& text, StudioButtonStyle style, QWidget* parent)
    : QAbstractButton(parent), style_(std::move(style))
{
    setText(text);
    // With no focus policy, the button never takes keyboard focus, so it is worked by the mouse.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

QFont StudioButton::textFont() const
{
    return studioFont(*this, StudioFontFace::system, style_.textPx, style_.weight);
}

QSize StudioButton::sizeHint() const
{
    const double textWidth = QFontMetricsF(textFont(), this).horizontalAdvance(text());
    // Worked example: text 51.3 wide with padding 12 gives ceil(75.3), which is 76. The height is
    // the style's height rounded up.
    return {static_cast<int>(std::ceil(textWidth + 2 * style_.paddingH)), static_cast<int>(std::ceil(style_.height))};
}

void StudioButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled state wins over a pressed one. The opacity dims the fill, outline and text
    // together.
    if (!isEnabled())
        painter.setOpacity(kDisabledOpacity);
    else if (isDown())
        painter.setOpacity(kPressedOpacity);
    const QRectF face = rect();
    fillRoundedRect(painter, face, style_.radius, style_.fill);
    if (style_.outline)
        strokeRoundedRectInside(painter, face, style_.radius, *style_.outline, 1.0);
    painter.setFont(textFont());
    painter.setPen(style_.text);
    painter.drawText(face, Qt::AlignCenter, text());
}

} // namespace orvane
