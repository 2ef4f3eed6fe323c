#pragma once

#include <QPixmap>
#include <QRectF>
#include <QWidget>

namespace orvane {

// The analogue volume-unit meter of the inspector: paper face, scale arc, red zone, ticks, labels,
// "VU", a needle and its pivot. Everything but the needle and the pivot is cached per size.
//
// The widget reaches kShadowBleed beyond the meter on every side so the face's soft shadow has room;
// place it with meterGeometry().
class AnalogVUMeterView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kShadowBleed = 3;

    explicit AnalogVUMeterView(QWidget* parent = nullptr);

    // Widget geometry that puts the meter face itself at faceRect.
    static QRect meterGeometry(const QRect& faceRect);

    // 0 at the left end of the needle's travel, 1 at the right end.
    void setLevel(double level);
    double level() const { return level_; }
    // Draws the needle in vermilion instead of the text colour.
    void setCleanActive(bool active);
    bool isCleanActive() const { return cleanActive_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF faceRect() const;
    QPixmap faceLayer(double devicePixelRatio);
    void paintShadow(QPainter& painter, double devicePixelRatio);
    void paintFace(QPainter& painter, const QSizeF& size);
    void paintScale(QPainter& painter, const QSizeF& size);
    void paintLabels(QPainter& painter, const QSizeF& size);
    void paintNeedle(QPainter& painter, const QSizeF& size);
    void paintPivot(QPainter& painter, const QSizeF& size);

    double level_ = 0.0;
    bool cleanActive_ = false;
    QPixmap faceCache_;
};

} // namespace orvane
