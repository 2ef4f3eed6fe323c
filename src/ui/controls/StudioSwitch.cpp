/*
 * Paints a fixed 32 × 18 pill switch whose look follows isChecked(). The knob jumps between its
 * two ends with no animation.
 */
#include "StudioSwitch.h"

#include "StudioColors.h"

#include <QPainter>

namespace orvane {
namespace {

constexpr double kKnobInset = 2;
constexpr double kKnobShadowOpacity = 0.22;
constexpr double kPressedOpacity = 0.75;

} // namespace

StudioSwitch::StudioSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kWidth, kHeight);
}

QSize StudioSwitch::sizeHint() const
{
    return {kWidth, kHeight};
}

void StudioSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.setOpacity(kPressedOpacity);
    const QRectF track(0, 0, kWidth, kHeight);
    const double radius = kHeight / 2.0;
    painter.setPen(isChecked() ? Qt::NoPen : QPen(studioColor(StudioTheme::hairlineStrong), 1.0));
    painter.setBrush(studioColor(isChecked() ? StudioTheme::vermilion : StudioTheme::hairline));
    // When unchecked, the rect is inset by half a pixel so that the 1 pt border falls fully inside
    // the widget. When checked, the full rect is filled with no pen.
    painter.drawRoundedRect(isChecked() ? track : track.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    // The knob is 18 − 4 = 14 across. Its left edge is 2 when off and 32 − 2 − 14 = 16 when on.
    const double knob = kHeight - 2 * kKnobInset;
    const double knobLeft = isChecked() ? kWidth - kKnobInset - knob : kKnobInset;
    const QRectF knobRect(knobLeft, kKnobInset, knob, knob);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blackAt(kKnobShadowOpacity));
    // The shadow is the knob's circle moved down 0.6 and grown by 0.3 on every side, drawn first
    // so the knob covers most of it.
    painter.drawEllipse(knobRect.translated(0, 0.6).adjusted(-0.3, -0.3, 0.3, 0.3));
    painter.setBrush(studioColor(StudioTheme::elevated));
    painter.drawEllipse(knobRect);
}

} // namespace orvane
