/*
 * Draws the ranked highlight clips as a vertical list of cards and turns a click on a card into
 * selectHook. layoutCards measures each card's height from its wrapped title and its meta line;
 * the result is cached in cards_, which relayout refreshes when the project or the selected rank
 * changes and resizeEvent refreshes at a new width. heightForWidth runs the layout again for any
 * width so a parent layout can size the list. Painting looks up the project's hooks by card index,
 * so cards_ must match the hooks in count and order. Round avatars come from thumbnails or camera
 * stills and are cached in avatars_, which is cleared when the thumbnails change.
 */
#include "HighlightCardList.h"

#include "CameraMonitorFeed.h"
#include "ClipExportJob.h"
#include "HighlightThumbnails.h"
#include "ShapePainting.h"
#include "StudioColors.h"
#include "StudioFonts.h"
#include "StudioStills.h"
#include "StudioViewModel.h"
#include "TextLines.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace orvane {
namespace {

constexpr double kPaddingV = 14;
constexpr double kPaddingH = 16;
constexpr double kRowSpacing = 11;
constexpr double kRankWidth = 20;
constexpr double kAvatarSide = 38;
constexpr double kTextSpacing = 3;
constexpr double kMetaSpacing = 6;
constexpr double kTitlePx = 13.5;
constexpr double kRankPx = 13;
constexpr double kDurationPx = 11;
constexpr double kDotPx = 13;
constexpr double kScorePx = 11.5;
constexpr int kTitleMaxLines = 2;
constexpr double kSelectionBarWidth = 3.5;
constexpr double kDividerOpacity = 0.75;

const QString kMiddleDot = QString(QChar(0x00B7));
// An analysed episode without a highlight says so instead of showing an empty column.
const QString kNoHighlights = QStringLiteral("No highlights found");
constexpr double kEmptyHeight = 56;
constexpr double kEmptyPx = 12.5;

// The avatar shows the clip's first speaker's camera, or camera 1 without speakers.
qint64 avatarCamera(const ViralHookClip& clip)
{
    return clip.speakers.empty() ? 1 : clip.speakers.front();
}

double textColumnLeft()
{
    // The rank column, the avatar and their gaps: 16 + 20 + 11 + 38 + 11 = 96 from the card's left
    // edge.
    return kPaddingH + kRankWidth + kRowSpacing + kAvatarSide + kRowSpacing;
}

} // namespace

HighlightCardList::HighlightCardList(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height depends on width through title wrapping, so layouts ask heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&viewModel_, &StudioViewModel::projectChanged, this, &HighlightCardList::relayout);
    // A selection change needs a new layout because the selected title uses a heavier font and may
    // wrap differently.
    connect(&viewModel_, &StudioViewModel::selectedHookRankChanged, this, &HighlightCardList::relayout);
    // Tightening changes only the duration text, not any height, so a repaint is enough.
    connect(&viewModel_, &StudioViewModel::tightenCutsChanged, this, [this] { update(); });
    thumbnails_ = new HighlightThumbnails(viewModel_, this);
    connect(thumbnails_, &HighlightThumbnails::picturesChanged, this, [this] {
        // New pictures make every cached avatar stale.
        avatars_.clear();
        update();
    });
}

std::vector<HighlightCardList::CardLayout> HighlightCardList::layoutCards(double width) const
{
    const QFont regularTitle = studioFont(*this, StudioFontFace::system, kTitlePx, QFont::Medium);
    const QFont selectedTitle = studioFont(*this, StudioFontFace::system, kTitlePx, QFont::DemiBold);
    const QFontMetricsF duration(studioFont(*this, StudioFontFace::monospaced, kDurationPx, QFont::Normal), this);
    const QFontMetricsF score(studioFont(*this, StudioFontFace::monospaced, kScorePx, QFont::DemiBold), this);
    const QFontMetricsF dot(studioFont(*this, StudioFontFace::system, kDotPx, QFont::Normal), this);
    // The meta line is as tall as the tallest of its three fonts.
    const double metaHeight = std::max({duration.height(), score.height(), dot.height()});
    // Kept at least 1 so wrapping always gets a positive width; e.g. a width of 100 gives 100 - 96
    // - 16 = -12, which is raised to 1.
    const double textWidth = std::max(1.0, width - textColumnLeft() - kPaddingH);

    std::vector<CardLayout> cards;
    double y = 0;
    for (const ViralHookClip& clip : viewModel_.project().hooks) {
        CardLayout card;
        card.selected = clip.rank == viewModel_.selectedHookRank();
        const QFont& titleFont = card.selected ? selectedTitle : regularTitle;
        card.titleLines = wrappedLines(QString::fromStdString(clip.title), titleFont, *this, textWidth, kTitleMaxLines);
        // An empty wrap still counts as one line of height.
        const double titleHeight = QFontMetricsF(titleFont, this).lineSpacing() * std::max<qsizetype>(1, card.titleLines.size());
        // A card is never shorter than the avatar; e.g. two title lines at 17, plus 3, plus a 14
        // meta line give 51, so the card is 14 + 51 + 14 = 79 tall.
        const double contentHeight = std::max(kAvatarSide, titleHeight + kTextSpacing + metaHeight);
        card.rect = QRectF(0, y, width, kPaddingV + contentHeight + kPaddingV);
        // Cards stack with no gaps, each starting at the bottom of the one before.
        y = card.rect.bottom();
        cards.push_back(card);
    }
    return cards;
}

int HighlightCardList::heightForWidth(int width) const
{
    const auto cards = layoutCards(width);
    // With no cards the height is that of the empty message.
    return cards.empty() ? qCeil(kEmptyHeight) : qCeil(cards.back().rect.bottom());
}

QSize HighlightCardList::sizeHint() const
{
    // Uses the current width, so the hint follows the widget's width.
    return {width(), heightForWidth(width())};
}

void HighlightCardList::relayout()
{
    cards_ = layoutCards(width());
    // Tells the parent layout that the height for the width may have changed.
    updateGeometry();
    update();
}

void HighlightCardList::resizeEvent(QResizeEvent*)
{
    // Keeps cards_ at the new width, which painting and hit testing use.
    cards_ = layoutCards(width());
}

int HighlightCardList::cardAt(QPointF point) const
{
    for (std::size_t i = 0; i < cards_.size(); ++i)
        if (cards_[i].rect.contains(point))
            return static_cast<int>(i);
    // Returns -1 when the point is on no card, for example below the last one.
    return -1;
}

QRectF HighlightCardList::titleRect(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= cards_.size()) return {};
    const QRectF card = cards_[static_cast<std::size_t>(index)].rect;
    // Covers the card's whole text block, title and meta line together, grown by 4 on each side
    // horizontally and by 2 vertically.
    return QRectF(card.left() + textColumnLeft() - 4, card.top() + kPaddingV - 2, card.width() - textColumnLeft() - kPaddingH + 8,
                  card.height() - 2 * kPaddingV + 4);
}

void HighlightCardList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressedCard_ = cardAt(event->position());
}

void HighlightCardList::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = pressedCard_;
    pressedCard_ = -1;
    // A click needs a left-button press and release on the same card; releasing over another card
    // cancels it.
    if (event->button() != Qt::LeftButton || pressed < 0 || cardAt(event->position()) != pressed)
        return;
    const auto& hooks = viewModel_.project().hooks;
    // The index is checked against the current hooks before a hook is selected.
    if (static_cast<std::size_t>(pressed) < hooks.size())
        viewModel_.selectHook(hooks[static_cast<std::size_t>(pressed)]);
}

void HighlightCardList::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF exposed = event->rect();
    // An empty list shows the message instead, in the height that heightForWidth reserves for it.
    if (cards_.empty()) {
        painter.setFont(studioFont(*this, StudioFontFace::system, kEmptyPx, QFont::Normal));
        painter.setPen(studioColor(StudioTheme::textTertiary));
        painter.drawText(QRectF(0, 0, width(), kEmptyHeight), Qt::AlignCenter, kNoHighlights);
        return;
    }
    // Only cards that cross the exposed rectangle are painted.
    for (std::size_t i = 0; i < cards_.size(); ++i)
        if (cards_[i].rect.intersects(exposed))
            paintCard(painter, i, cards_[i]);
}

void HighlightCardList::paintCard(QPainter& painter, std::size_t index, const CardLayout& card)
{
    const ViralHookClip& clip = viewModel_.project().hooks.at(index);
    // The selected background goes first, under the content; the selection bar and the divider go
    // last, over it.
    if (card.selected)
        painter.fillRect(card.rect, studioColor(StudioTheme::panel));

    const QRectF row = card.rect.adjusted(kPaddingH, kPaddingV, -kPaddingH, -kPaddingV);
    paintRank(painter, row, clip.rank, card.selected);
    // The avatar is centred vertically in the row, after the rank column and a gap.
    const QRectF avatar(row.left() + kRankWidth + kRowSpacing, row.center().y() - kAvatarSide / 2, kAvatarSide,
                        kAvatarSide);
    paintAvatar(painter, avatar, clip);
    // The text column runs from textColumnLeft to the row's right edge, so it leaves out the right
    // padding.
    paintText(painter, QRectF(card.rect.left() + textColumnLeft(), row.top(), row.right() - (card.rect.left() + textColumnLeft()), row.height()),
              index, card);

    if (card.selected)
        painter.fillRect(QRectF(card.rect.left(), card.rect.top(), kSelectionBarWidth, card.rect.height()),
                         studioColor(StudioTheme::vermilion));
    // A 1-pixel divider along each card's bottom edge, inside the card.
    painter.fillRect(QRectF(card.rect.left(), card.rect.bottom() - 1, card.rect.width(), 1),
                     studioColor(StudioTheme::hairline, kDividerOpacity));
}

void HighlightCardList::paintRank(QPainter& painter, const QRectF& row, qint64 rank, bool selected)
{
    painter.setFont(studioFont(*this, StudioFontFace::monospaced, kRankPx, selected ? QFont::DemiBold : QFont::Normal));
    painter.setPen(studioColor(selected ? StudioTheme::textPrimary : StudioTheme::textSecondary));
    // Right-aligned in the 20-wide rank column, e.g. "3.".
    painter.drawText(QRectF(row.left(), row.top(), kRankWidth, row.height()), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1.").arg(rank));
}

QPixmap HighlightCardList::avatarPixmap(const ViralHookClip& clip, double devicePixelRatio)
{
    const qint64 camera = avatarCamera(clip);
    const int sidePx = qRound(kAvatarSide * devicePixelRatio);
    const QImage recording = thumbnails_->pictureAt(clip.start);
    // The stills depend on the camera alone; a recording's picture on the time too.
    const auto key = std::make_tuple(camera, sidePx, recording.isNull() ? -1.0 : clip.start);
    if (const auto found = avatars_.find(key); found != avatars_.end())
        return found->second;
    const QImage face = recording.isNull()
        ? scaledToCover(studioStillImage(studioStillName(camera)), QSize(sidePx, sidePx))
        : CameraMonitorFeed::cameraShot(recording, camera, QSize(sidePx, sidePx), viewModel_.cameraAimAt(camera, clip.start));
    // The picture becomes a brush that fills a circle, which gives a round avatar with transparent
    // corners.
    QImage round(sidePx, sidePx, QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(face));
    painter.drawEllipse(QRectF(0, 0, sidePx, sidePx));
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(round);
    // The ratio makes the pixmap draw at 38 logical pixels whatever its pixel size.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    avatars_.emplace(key, pixmap);
    return pixmap;
}

void HighlightCardList::paintAvatar(QPainter& painter, const QRectF& box, const ViralHookClip& clip)
{
    painter.drawPixmap(box.topLeft(), avatarPixmap(clip, painter.device()->devicePixelRatioF()));
    // A hairline ring is drawn over the edge of the avatar.
    painter.setPen(QPen(studioColor(StudioTheme::hairline), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(box);
}

void HighlightCardList::paintText(QPainter& painter, const QRectF& column, std::size_t index, const CardLayout& card)
{
    const ViralHookClip& clip = viewModel_.project().hooks.at(index);
    const QFont titleFont = studioFont(*this, StudioFontFace::system, kTitlePx, card.selected ? QFont::DemiBold : QFont::Medium);
    const QFont durationFont = studioFont(*this, StudioFontFace::monospaced, kDurationPx, QFont::Normal);
    const QFont dotFont = studioFont(*this, StudioFontFace::system, kDotPx, QFont::Normal);
    const QFont scoreFont = studioFont(*this, StudioFontFace::monospaced, kScorePx, QFont::DemiBold);
    const double lineHeight = QFontMetricsF(titleFont, this).lineSpacing();
    const double metaHeight = std::max({QFontMetricsF(durationFont, this).height(), QFontMetricsF(scoreFont, this).height(),
                                        QFontMetricsF(dotFont, this).height()});
    // The title lines, the gap and the meta line form one block, centred vertically in the column.
    const double blockHeight = lineHeight * card.titleLines.size() + kTextSpacing + metaHeight;
    double y = column.center().y() - blockHeight / 2;

    painter.setFont(titleFont);
    painter.setPen(studioColor(StudioTheme::textPrimary));
    for (const QString& line : card.titleLines) {
        painter.drawText(QRectF(column.left(), y, column.width() + 1, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
    y += kTextSpacing;

    const QColor tertiary = studioColor(StudioTheme::textTertiary);
    double x = column.left();
    auto drawRun = [&](const QFont& font, const QColor& color, const QString& text) {
        painter.setFont(font);
        painter.setPen(color);
        const double runWidth = QFontMetricsF(font, this).horizontalAdvance(text);
        painter.drawText(QRectF(x, y, runWidth + 1, metaHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
        // Each run moves x on by its width plus 6, laying the duration, dot and score side by
        // side.
        x += runWidth + kMetaSpacing;
    };
    QString length = QString::fromStdString(StudioTheme::formatShortClock(clip.duration));
    if (viewModel_.tightenCuts()) {
        // Before and after tightening: "0:42 → 0:36".
        const double tightened = cutClipSeconds(viewModel_.project(), clip, true);
        length += QStringLiteral(" \u2192 ") + QString::fromStdString(StudioTheme::formatShortClock(tightened));
    }
    drawRun(durationFont, tertiary, length);
    drawRun(dotFont, tertiary, kMiddleDot);
    // The score is vermilion only on the selected card.
    drawRun(scoreFont, studioColor(card.selected ? StudioTheme::vermilion : StudioTheme::textSecondary),
            QString::number(clip.score));
}

} // namespace orvane
