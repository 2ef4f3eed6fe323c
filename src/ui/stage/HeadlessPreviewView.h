#pragma once

#include "CropFramingMode.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace orvane {

class StudioViewModel;

// The live preview's stand-in when no video is drawn (render modes): the active camera's still in
// the chosen framing, darkened towards the bottom so the caption reads.
class HeadlessPreviewView : public QWidget {
    Q_OBJECT

public:
    explicit HeadlessPreviewView(StudioViewModel& viewModel, QWidget* parent = nullptr);

    // The picture for a framing and camera at a size in device pixels.
    static QImage composePicture(CropFramingMode mode, qint64 activeCamera, QSize devicePx, double devicePixelRatio);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct PictureKey {
        CropFramingMode mode = CropFramingMode::single916;
        QString stillName;
        QSize devicePx;
        bool operator==(const PictureKey&) const = default;
    };

    PictureKey currentKey(double devicePixelRatio) const;
    void refresh();

    StudioViewModel& viewModel_;
    PictureKey shownKey_;
    PictureKey cachedKey_;
    QPixmap cached_;
};

} // namespace orvane
