#pragma once

#include "AssCaptionRenderer.h"
#include "CaptionPhrase.h"

#include <QImage>
#include <QPainterPath>
#include <QWidget>

#include <optional>
#include <string>

namespace orvane {

class StudioViewModel;

// Lies over the live preview: the broadcast captions in the project's look, the box's rounded corners
// and its outline. Lets every pointer event through. The built-in look is the caption the preview has
// always painted; a chosen look is the export's own ASS document drawn by libass, so the preview shows
// what the clip will burn in.
class PreviewCaptionOverlay : public QWidget {
    Q_OBJECT

public:
    // box is the preview box inside this widget; what lies outside it shows the stage's canvas.
    PreviewCaptionOverlay(StudioViewModel& viewModel, QWidget* parent = nullptr);

    void setBoxRect(const QRectF& box);

    // The built-in caption drawn with its shadow, in device pixels: as wide as the box, from just above
    // the caption's shadow down to the box's bottom edge.
    static QImage renderCaption(const CaptionPhrase& phrase, QSizeF boxSize, double devicePixelRatio,
                                const QPaintDevice& metricsDevice);
    // Where the 1080 x 1920 clip frame lies in a box: as wide or as tall as fits, centred.
    static QRectF frameRect(const QRectF& box);
    // The captions at `seconds` drawn over a transparent picture of the given device size.
    static QImage renderCaption(AssCaptionRenderer& renderer, double seconds, QSize devicePx);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshCaption();
    void paintCorners(QPainter& painter);
    void paintCaption(QPainter& painter);
    void paintPaintedCaption(QPainter& painter);
    void paintStyledCaption(QPainter& painter);

    StudioViewModel& viewModel_;
    QRectF box_;
    QPainterPath cornerMask_;
    CaptionPhrase shownPhrase_;
    // The built-in caption's image is rebuilt only when the phrase, the box or the scale changes.
    CaptionPhrase paintedPhrase_;
    QSize paintedDevicePx_;
    QImage paintedCaption_;
    // Opened on first use; absent when libass cannot start (the preview then shows no captions).
    std::optional<AssCaptionRenderer> renderer_;
    bool rendererTried_ = false;
    // The document is rebuilt when the words, segments or look change.
    bool documentStale_ = true;
    // The caption image is redrawn only when libass says the picture changed, or the size did.
    QSize cachedDevicePx_;
    QImage cachedCaption_;
};

} // namespace orvane
