#pragma once

#include "CaptionPhrase.h"

#include <QImage>
#include <QPainterPath>
#include <QWidget>

namespace orvane {

class StudioViewModel;

// Lies over the live preview: the broadcast caption at the bottom, the box's rounded corners and
// its outline. Lets every pointer event through.
class PreviewCaptionOverlay : public QWidget {
    Q_OBJECT

public:
    // box is the preview box inside this widget; what lies outside it shows the stage's canvas.
    PreviewCaptionOverlay(StudioViewModel& viewModel, QWidget* parent = nullptr);

    void setBoxRect(const QRectF& box);

    // The caption drawn with its shadow, in device pixels: as wide as the box, from just above the
    // caption's shadow down to the box's bottom edge.
    static QImage renderCaption(const CaptionPhrase& phrase, QSizeF boxSize, double devicePixelRatio,
                                const QPaintDevice& metricsDevice);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshCaption();
    void paintCorners(QPainter& painter);
    void paintCaption(QPainter& painter);

    StudioViewModel& viewModel_;
    QRectF box_;
    QPainterPath cornerMask_;
    CaptionPhrase shownPhrase_;
    // The caption image is rebuilt only when the phrase, the box or the scale changes.
    CaptionPhrase cachedPhrase_;
    QSize cachedDevicePx_;
    QImage cachedCaption_;
};

} // namespace orvane
