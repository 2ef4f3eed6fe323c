#pragma once

#include <QPixmap>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <map>
#include <tuple>
#include <vector>

namespace orvane {

class HighlightThumbnails;
class StudioViewModel;
struct ViralHookClip;

// The rail's column of highlight cards, one per hook of the project, painted in one pass. A click
// anywhere on a card selects its hook. An imported recording's cards show its picture at each
// highlight's start; the sample's show the stills.
class HighlightCardList : public QWidget {
    Q_OBJECT

public:
    explicit HighlightCardList(StudioViewModel& viewModel, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // The card under a point (list coordinates), or -1; the area of a card's title, for editing it
    // in place.
    int cardIndexAt(QPointF point) const { return cardAt(point); }
    QRectF titleRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct CardLayout {
        QRectF rect;
        QStringList titleLines;
        bool selected = false;
    };

    std::vector<CardLayout> layoutCards(double width) const;
    void relayout();
    int cardAt(QPointF point) const;
    void paintCard(QPainter& painter, std::size_t index, const CardLayout& card);
    void paintRank(QPainter& painter, const QRectF& row, qint64 rank, bool selected);
    void paintAvatar(QPainter& painter, const QRectF& box, const ViralHookClip& clip);
    void paintText(QPainter& painter, const QRectF& column, std::size_t index, const CardLayout& card);
    QPixmap avatarPixmap(const ViralHookClip& clip, double devicePixelRatio);

    StudioViewModel& viewModel_;
    std::vector<CardLayout> cards_;
    int pressedCard_ = -1;
    // Per camera and size for the sample's stills; per start time too for a recording's pictures.
    std::map<std::tuple<qint64, int, double>, QPixmap> avatars_;
    HighlightThumbnails* thumbnails_ = nullptr;
};

} // namespace orvane
