/*
 * Draws the window's own title bar. layoutParts computes every part's rectangle into members, and
 * it reruns on resize, on a new menu bar and on a project change. Painting and hit testing only
 * read those cached rectangles. A left press on a button dims it, and releasing over the same
 * button runs its action. A press anywhere else arms a window move, which starts once the pointer
 * passes the drag distance. A double click on empty space maximises or restores the window.
 */
#include "TitleBarView.h"

#include "ContinuousCorners.h"
#include "ShapePainting.h"
#include "StudioColors.h"
#include "StudioFonts.h"
#include "StudioIcons.h"
#include "StudioStills.h"
#include "StudioViewModel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWindow>

namespace orvane {
namespace {

constexpr double kSidePadding = 18;
constexpr double kSpacing = 12;
constexpr double kMinFlexibleSpace = 16;
constexpr double kIconSize = 22;
constexpr double kIconRadius = 5;
constexpr double kBrandSpacing = 9;
constexpr double kTextSizePx = 13.5;
constexpr double kButtonSide = 30;
constexpr double kButtonRadius = 7;
constexpr double kButtonSpacing = 8;
constexpr double kInfoSymbolPx = 13;
constexpr double kImportTextPx = 12;
constexpr double kImportPadding = 12;
constexpr double kLabelIconSpacing = 6;
constexpr double kPressedOpacity = 0.55;

const QString kBrandText = QStringLiteral("Orvane");
const QString kImportText = QStringLiteral("Import Video");
const QString kInfoToolTip = QStringLiteral("Local Engine Details");

} // namespace

TitleBarView::TitleBarView(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
{
    setFixedHeight(kHeight);
    // The project's title can change length, which moves titleRect_, so the layout is redone
    // before repainting.
    connect(&viewModel_, &StudioViewModel::projectChanged, this, [this] {
        layoutParts();
        update();
    });
}

void TitleBarView::setMenuBar(QMenuBar* menuBar)
{
    menuBar_ = menuBar;
    if (menuBar_) {
        // Reparented into the title bar. The native menu bar is turned off so the menu draws
        // inside this widget rather than in a platform menu bar.
        menuBar_->setParent(this);
        menuBar_->setNativeMenuBar(false);
        menuBar_->show();
    }
    // A new or removed menu bar moves the leading edge the title is placed from.
    layoutParts();
    update();
}

void TitleBarView::layoutParts()
{
    // Every part is centred vertically on middle; with kHeight 46, middle is 23 and the 22 px icon
    // spans y 12 to 34.
    const double h = height();
    const double middle = h / 2.0;
    iconRect_ = QRectF(kSidePadding, middle - kIconSize / 2, kIconSize, kIconSize);

    const QFont brandFont = studioFont(*this, StudioFontFace::system, kTextSizePx, QFont::DemiBold);
    const double brandWidth = QFontMetricsF(brandFont).horizontalAdvance(kBrandText);
    // The brand text starts at 18 + 22 + 9 = 49 and spans the full height, so it is vertically
    // centred when drawn.
    brandTextRect_ = QRectF(iconRect_.right() + kBrandSpacing, 0, brandWidth, h);
    double leadingEdge = brandTextRect_.right();
    if (menuBar_) {
        const QSize menuSize = menuBar_->sizeHint();
        // Rounded because widget geometry is integral; the title's leading edge then follows the
        // menu's actual right edge.
        const int menuX = qRound(leadingEdge + kSpacing);
        menuBar_->setGeometry(menuX, qRound(middle - menuSize.height() / 2.0), menuSize.width(), menuSize.height());
        leadingEdge = menuX + menuSize.width();
    }

    const QFont importFont = studioFont(*this, StudioFontFace::system, kImportTextPx, QFont::Medium);
    // Import button width = 12 padding + icon width + 6 + label width + 12 padding;
    // paintImportButton lays its contents out with the same sums.
    const double importWidth = kImportPadding + studioIconSize(StudioIcon::filmStack, kImportTextPx).width()
        + kLabelIconSpacing + QFontMetricsF(importFont).horizontalAdvance(kImportText) + kImportPadding;
    // Import sits 18 from the right edge, and the 30 px square info button sits 8 to its left.
    importRect_ = QRectF(width() - kSidePadding - importWidth, middle - kButtonSide / 2, importWidth, kButtonSide);
    infoRect_ = QRectF(importRect_.left() - kButtonSpacing - kButtonSide, middle - kButtonSide / 2, kButtonSide,
                       kButtonSide);

    // The title sits between two flexible spaces, each at least 16 wide and 12 away from its
    // neighbours; it is centred between the groups while it fits and cut at its end when not.
    const double gap = kSpacing + kMinFlexibleSpace + kSpacing;
    // gap = 12 + 16 + 12 = 40. With a leading edge of 200 and the info button at 900, the title
    // gets 240..860, so 620 px available.
    const double left = leadingEdge + gap;
    const double right = infoRect_.left() - gap;
    const QFont titleFont = studioFont(*this, StudioFontFace::system, kTextSizePx, QFont::Medium);
    const QString title = QString::fromStdString(viewModel_.project().title);
    // A window too narrow for both groups leaves a zero-width title instead of a negative one.
    const double available = std::max(0.0, right - left);
    // A 300 px title is centred at x = 240 + (620 - 300) / 2 = 400. An 800 px title is capped at
    // 620 and starts at 240, and paintTitle elides it.
    const double titleWidth = std::min(QFontMetricsF(titleFont).horizontalAdvance(title), available);
    titleRect_ = QRectF(left + (available - titleWidth) / 2.0, 0, titleWidth, h);
}

// The two button rects are 8 px apart, so the order of the checks never picks between overlapping
// targets.
TitleBarView::Target TitleBarView::targetAt(QPointF point) const
{
    if (infoRect_.contains(point))
        return Target::info;
    if (importRect_.contains(point))
        return Target::import;
    return Target::none;
}

void TitleBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), studioColor(StudioTheme::deck));
    paintBrand(painter);
    paintTitle(painter);
    paintInfoButton(painter);
    paintImportButton(painter);
}

QPixmap TitleBarView::appIconPixmap(double devicePixelRatio)
{
    // The cache is keyed by device pixels: at ratio 2 the icon is rebuilt at 44x44 with a corner
    // radius of 10, and reused until the ratio changes.
    const QSize devicePx(qRound(kIconSize * devicePixelRatio), qRound(kIconSize * devicePixelRatio));
    if (iconPixmap_.size() != devicePx) {
        QImage clipped(devicePx, QImage::Format_ARGB32_Premultiplied);
        clipped.fill(Qt::transparent);
        QPainter painter(&clipped);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The artwork is scaled to cover the square, then clipped by the continuous rounded path
        // on a transparent background.
        painter.setBrush(QBrush(scaledToCover(studioAppIcon(), devicePx)));
        painter.drawPath(continuousRoundedRect(QRectF(QPointF(0, 0), QSizeF(devicePx)), kIconRadius * devicePixelRatio));
        painter.end();
        iconPixmap_ = QPixmap::fromImage(clipped);
    }
    QPixmap pixmap = iconPixmap_;
    // Tagging the copy with the ratio makes it draw at 22 logical pixels while keeping the full
    // device resolution.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

void TitleBarView::paintBrand(QPainter& painter)
{
    painter.drawPixmap(iconRect_.topLeft(), appIconPixmap(painter.device()->devicePixelRatioF()));
    painter.setFont(studioFont(*this, StudioFontFace::system, kTextSizePx, QFont::DemiBold));
    painter.setPen(studioColor(StudioTheme::textPrimary));
    painter.drawText(brandTextRect_, Qt::AlignLeft | Qt::AlignVCenter, kBrandText);
}

void TitleBarView::paintTitle(QPainter& painter)
{
    const QFont font = studioFont(*this, StudioFontFace::system, kTextSizePx, QFont::Medium);
    const QString title = QString::fromStdString(viewModel_.project().title);
    // Gives half a pixel of slack over titleRect_'s width, and the draw rect below one more pixel,
    // so a title measured to fit exactly is drawn whole.
    const QString shown = QFontMetricsF(font).elidedText(title, Qt::ElideRight, titleRect_.width() + 0.5);
    painter.setFont(font);
    painter.setPen(studioColor(StudioTheme::textPrimary));
    painter.drawText(titleRect_.adjusted(0, 0, 1, 0), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void TitleBarView::paintInfoButton(QPainter& painter)
{
    // save and restore keep the pressed opacity from carrying over to the import button painted
    // next.
    painter.save();
    if (pressed_ == Target::info)
        painter.setOpacity(kPressedOpacity);
    fillRoundedRect(painter, infoRect_, kButtonRadius, studioColor(StudioTheme::panel));
    strokeRoundedRectInside(painter, infoRect_, kButtonRadius, studioColor(StudioTheme::hairline), 1.0);
    paintStudioIcon(painter, StudioIcon::infoCircle, infoRect_.center(), kInfoSymbolPx, QFont::Medium,
                    studioColor(StudioTheme::textSecondary));
    painter.restore();
}

void TitleBarView::paintImportButton(QPainter& painter)
{
    painter.save();
    if (pressed_ == Target::import)
        painter.setOpacity(kPressedOpacity);
    fillRoundedRect(painter, importRect_, kButtonRadius, studioColor(StudioTheme::panel));
    strokeRoundedRectInside(painter, importRect_, kButtonRadius, studioColor(StudioTheme::hairlineStrong), 1.0);
    const QColor ink = studioColor(StudioTheme::textPrimary);
    const double iconWidth = studioIconSize(StudioIcon::filmStack, kImportTextPx).width();
    paintStudioIcon(painter, StudioIcon::filmStack,
                    QPointF(importRect_.left() + kImportPadding + iconWidth / 2, importRect_.center().y()),
                    kImportTextPx, QFont::Medium, ink);
    painter.setFont(studioFont(*this, StudioFontFace::system, kImportTextPx, QFont::Medium));
    painter.setPen(ink);
    // The label starts after padding, icon and spacing, matching the width added up in
    // layoutParts.
    const QRectF textRect = importRect_.adjusted(kImportPadding + iconWidth + kLabelIconSpacing, 0, 0, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, kImportText);
    painter.restore();
}

void TitleBarView::resizeEvent(QResizeEvent*)
{
    layoutParts();
}

bool TitleBarView::event(QEvent* event)
{
    // Tooltips are handled only here. Passing infoRect_ makes Qt hide the tip once the pointer
    // leaves the button. Returning true keeps the default tooltip handling out, even off the
    // button.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (infoRect_.contains(help->pos()))
            QToolTip::showText(help->globalPos(), kInfoToolTip, this, infoRect_.toAlignedRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void TitleBarView::mousePressEvent(QMouseEvent* event)
{
    // Only the left button does anything; other buttons leave pressed_ and the drag state
    // untouched.
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = targetAt(event->position());
    // A press on a button only dims it; the action waits for the release.
    if (pressed_ != Target::none) {
        update();
        return;
    }
    // Moving starts once the pointer travels, so a double click still reaches us untouched.
    dragArmed_ = true;
    // The pointer and window positions at the press are the base for the manual move in
    // mouseMoveEvent.
    pressGlobal_ = event->globalPosition().toPoint();
    windowOriginAtPress_ = window()->pos();
}

void TitleBarView::mouseMoveEvent(QMouseEvent* event)
{
    if (movingByHand_) {
        // The window follows the pointer: original origin plus the distance travelled since the
        // press.
        window()->move(windowOriginAtPress_ + event->globalPosition().toPoint() - pressGlobal_);
        return;
    }
    if (!dragArmed_ || !(event->buttons() & Qt::LeftButton))
        return;
    // Moves shorter than the platform drag distance (Manhattan length) keep the press armed, so
    // clicks and double clicks are not turned into moves.
    if ((event->globalPosition().toPoint() - pressGlobal_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Disarmed first, so a system move is attempted only once per press.
    dragArmed_ = false;
    QWindow* handle = window()->windowHandle();
    // Without a window manager that takes the move over, follow the pointer ourselves.
    if (!handle || !handle->startSystemMove())
        movingByHand_ = !window()->isMaximized();
}

void TitleBarView::mouseReleaseEvent(QMouseEvent* event)
{
    // Any release ends both ways of moving the window, whatever button it comes from.
    dragArmed_ = false;
    movingByHand_ = false;
    if (event->button() != Qt::LeftButton || pressed_ == Target::none)
        return;
    const Target released = targetAt(event->position());
    const Target pressed = pressed_;
    pressed_ = Target::none;
    update();
    // The action runs only if the pointer is released over the button it pressed; dragging off
    // cancels it, but the dimming is still cleared.
    if (released != pressed)
        return;
    // With pressed_ known not to be none, anything other than info is the import button.
    if (pressed == Target::info)
        viewModel_.setShowDetailsSheet(true);
    else
        viewModel_.openVideoPanel();
}

void TitleBarView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on a button counts as one more press, so its release still completes a click.
    if (event->button() == Qt::LeftButton && targetAt(event->position()) == Target::none)
        toggleMaximized();
    else
        mousePressEvent(event);
}

void TitleBarView::toggleMaximized()
{
    QWidget* top = window();
    if (top->isMaximized())
        top->showNormal();
    else
        top->showMaximized();
}

} // namespace orvane
