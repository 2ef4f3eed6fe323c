/*
 * Draws a segmented control with three equal options on a rounded track, each option mapping to a
 * crop framing mode. Which option is selected is read from the view model at paint time, not
 * stored in the control. A mouse press records the option under it and dims that option. A release
 * over the same option sets the view model's crop mode.
 */
#include "FramingControl.h"

#include "ContinuousCorners.h"
#include "ShapePainting.h"
#include "StudioColors.h"
#include "StudioFonts.h"
#include "StudioViewModel.h"

#include <QMouseEvent>
#include <QPainter>

#include <array>

namespace orvane {
namespace {

constexpr double kTrackPadding = 3;
constexpr double kOptionSpacing = 2;
constexpr double kOptionHeight = 28;
constexpr double kTrackRadius = 7;
constexpr double kOptionRadius = 5;
constexpr double kTextPx = 12.5;
constexpr double kShadowOpacity = 0.06;
constexpr double kPressedOpacity = 0.6;

struct FramingSegment {
    const char* title;
    CropFramingMode mode;
};

constexpr std::array<FramingSegment, 3> kSegments{{
    {"Single", CropFramingMode::single916},
    {"Split", CropFramingMode::split2Up},
    {"Wide", CropFramingMode::wide},
}};

} // namespace

FramingControl::FramingControl(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel)
{
    setFixedHeight(kHeight);
    // The selected option is only read from the view model during painting, so any change to the
    // crop mode only needs a repaint.
    connect(&viewModel_, &StudioViewModel::cropModeChanged, this, [this] { update(); });
}

QRectF FramingControl::optionRect(int index) const
{
    // The width left after the outer padding and the two gaps is split three ways. For example, at
    // a width of 238 that gives (238 − 6 − 4) / 3 = 76, so option 1 starts at 3 + 78 = 81. The 28
    // px height plus 3 px of padding above and below equals kHeight (34).
    const double share = (width() - 2 * kTrackPadding - kOptionSpacing * (kSegments.size() - 1)) / kSegments.size();
    return {kTrackPadding + index * (share + kOptionSpacing), kTrackPadding, share, kOptionHeight};
}

int FramingControl::optionAt(QPointF point) const
{
    // Returns the index of the option containing the point, or -1 when the point is on the padding
    // or in a gap.
    for (int i = 0; i < static_cast<int>(kSegments.size()); ++i)
        if (optionRect(i).contains(point))
            return i;
    return -1;
}

void FramingControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width(), kHeight);
    painter.setClipPath(continuousRoundedRect(track, kTrackRadius));
    fillRoundedRect(painter, track, kTrackRadius, studioColor(StudioTheme::canvas));
    for (int i = 0; i < static_cast<int>(kSegments.size()); ++i)
        paintOption(painter, i);
    strokeRoundedRectInside(painter, track, kTrackRadius, studioColor(StudioTheme::hairline), 1.0);
}

void FramingControl::paintOption(QPainter& painter, int index)
{
    const FramingSegment& segment = kSegments[static_cast<std::size_t>(index)];
    const bool selected = viewModel_.cropMode() == segment.mode;
    const QRectF option = optionRect(index);
    painter.save();
    // The pressed option is dimmed, whether or not it is the selected one.
    if (index == pressed_)
        painter.setOpacity(kPressedOpacity);
    // The selected option is raised with a faint shadow offset 1 px down, painted under an
    // elevated fill.
    if (selected) {
        fillRoundedRect(painter, option.translated(0, 1), kOptionRadius, blackAt(kShadowOpacity));
        fillRoundedRect(painter, option, kOptionRadius, studioColor(StudioTheme::elevated));
    }
    painter.setFont(studioFont(*this, StudioFontFace::system, kTextPx, selected ? QFont::DemiBold : QFont::Normal));
    painter.setPen(studioColor(selected ? StudioTheme::textPrimary : StudioTheme::textSecondary));
    painter.drawText(option, Qt::AlignCenter, QString::fromLatin1(segment.title));
    painter.restore();
}

void FramingControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press in a gap or on the padding stores -1, so its release does nothing.
    pressed_ = optionAt(event->position());
    update();
}

void FramingControl::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = pressed_;
    pressed_ = -1;
    update();
    // The mode is only set when the release lands on the same option as the press, so dragging off
    // an option cancels the choice.
    if (event->button() == Qt::LeftButton && pressed >= 0 && optionAt(event->position()) == pressed)
        viewModel_.setCropMode(kSegments[static_cast<std::size_t>(pressed)].mode);
}

} // namespace orvane
