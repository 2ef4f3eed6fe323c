/*
 * Declares a widget that draws one row of three text links named by InspectorLink; it reports a
 * link's rectangle, has a linkPressed signal that carries the link, and handles mouse press and
 * release itself.
 */
#pragma once

#include <QRectF>
#include <QWidget>

#include <array>

namespace orvane {

enum class InspectorLink { copyCli, details, support };

// "Copy CLI · Details · Support": three plain text buttons separated by middle dots.
class InspectorLinkRow : public QWidget {
    Q_OBJECT

public:
    explicit InspectorLinkRow(QWidget* parent = nullptr);

    QRectF linkRect(InspectorLink link) const;
    QSize sizeHint() const override;

signals:
    void linkPressed(orvane::InspectorLink link);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Piece {
        QRectF rect;
        QString text;
        bool isLink = false;
    };
    // Five pieces: the three links and the two middle-dot separators between them, each with its
    // rectangle, text and link flag.
    std::array<Piece, 5> pieces() const;
    int linkAt(QPointF point) const;

    int pressed_ = -1;
};

} // namespace orvane
