/*
 * Draws three text links separated by dots in one row, and reports which link was clicked. pieces
 * computes every piece's rectangle from font metrics on each call, and painting, hit-testing,
 * sizeHint and linkRect all share that result. Like FramingControl, a link only fires when it is
 * released over the same link it was pressed on.
 */
#include "InspectorLinkRow.h"

#include "StudioColors.h"
#include "StudioFonts.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace orvane {
namespace {

constexpr double kSpacing = 12;
constexpr double kLinkPx = 11.5;
// The separators are set at the default text size of the desktop's body text.
constexpr double kDotPx = 13;
constexpr double kPressedOpacity = 0.6;

const QString kDot = QStringLiteral("\u00B7");
const std::array<QString, 3> kLinkTitles{QStringLiteral("Copy CLI"), QStringLiteral("Details"),
                                         QStringLiteral("Support")};

} // namespace

InspectorLinkRow::InspectorLinkRow(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

std::array<InspectorLinkRow::Piece, 5> InspectorLinkRow::pieces() const
{
    const QFontMetricsF link(studioFont(*this, StudioFontFace::system, kLinkPx, QFont::Medium), this);
    const QFontMetricsF dot(studioFont(*this, StudioFontFace::system, kDotPx, QFont::Normal), this);
    // The pieces alternate link, dot, link, dot, link. Even indices are links and i / 2 gives the
    // link's index, and each piece starts 12 px after the previous one ends.
    std::array<Piece, 5> result;
    double x = 0;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const bool isLink = i % 2 == 0;
        const QString text = isLink ? kLinkTitles[i / 2] : kDot;
        const double pieceWidth = (isLink ? link : dot).horizontalAdvance(text);
        result[i] = {QRectF(x, 0, pieceWidth, height()), text, isLink};
        x += pieceWidth + kSpacing;
    }
    return result;
}

QRectF InspectorLinkRow::linkRect(InspectorLink link) const
{
    // The link's enum value is doubled to find its piece, so the enum's values must follow the
    // order of kLinkTitles.
    return pieces()[static_cast<std::size_t>(link) * 2].rect;
}

QSize InspectorLinkRow::sizeHint() const
{
    const QFontMetricsF dot(studioFont(*this, StudioFontFace::system, kDotPx, QFont::Normal), this);
    // The width reaches the last link's right edge. The height comes from the larger dot font, so
    // both text sizes fit.
    return {static_cast<int>(std::ceil(pieces().back().rect.right())), static_cast<int>(std::ceil(dot.height()))};
}

int InspectorLinkRow::linkAt(QPointF point) const
{
    const auto all = pieces();
    // Only the even-indexed pieces are tested, so the dots and the gaps never count as a link.
    for (std::size_t i = 0; i < all.size(); i += 2)
        if (all[i].rect.contains(point))
            return static_cast<int>(i / 2);
    return -1;
}

void InspectorLinkRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto all = pieces();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Piece& piece = all[i];
        painter.setOpacity(piece.isLink && static_cast<int>(i / 2) == pressed_ ? kPressedOpacity : 1.0);
        painter.setFont(studioFont(*this, StudioFontFace::system, piece.isLink ? kLinkPx : kDotPx,
                                   piece.isLink ? QFont::Medium : QFont::Normal));
        painter.setPen(studioColor(piece.isLink ? StudioTheme::textSecondary : StudioTheme::textTertiary));
        painter.drawText(piece.rect.adjusted(0, 0, 1, 0), Qt::AlignLeft | Qt::AlignVCenter, piece.text);
    }
}

void InspectorLinkRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = linkAt(event->position());
    update();
}

void InspectorLinkRow::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = pressed_;
    pressed_ = -1;
    update();
    // The pressed index is cast straight to InspectorLink, so it relies on the same enum order as
    // kLinkTitles.
    if (event->button() == Qt::LeftButton && pressed >= 0 && linkAt(event->position()) == pressed)
        emit linkPressed(static_cast<InspectorLink>(pressed));
}

} // namespace orvane
