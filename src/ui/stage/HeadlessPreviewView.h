#pragma once

#include "CropFramingMode.h"
#include "CropGeometry.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

namespace orvane {

class StudioViewModel;

// The live preview's stand-in when no video is drawn (render modes): the active camera's still in
// the chosen framing, darkened towards the bottom so the caption reads. When the cameras are files
// it shows the shown camera file's picture at the playhead instead, cut as the live preview cuts it.
class HeadlessPreviewView : public QWidget {
    Q_OBJECT

public:
    explicit HeadlessPreviewView(StudioViewModel& viewModel, QWidget* parent = nullptr);

    // The picture for a framing and camera at a size in device pixels.
    static QImage composePicture(CropFramingMode mode, qint64 activeCamera, QSize devicePx, double devicePixelRatio);

    // The camera files' pictures for a framing: `active` cut at `centerX` (or on `aim`), two
    // pictures one above the other when split; a null picture leaves the matte.
    struct FilePictures {
        QImage active;
        QImage first;
        QImage second;
        float centerX = 0.5f;
        std::optional<FaceAim> aim;
    };
    static QImage composeFilePicture(CropFramingMode mode, const FilePictures& pictures, QSize devicePx,
                                     double devicePixelRatio);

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
    FilePictures currentFilePictures() const;
    void refresh();

    StudioViewModel& viewModel_;
    PictureKey shownKey_;
    PictureKey cachedKey_;
    QPixmap cached_;
};

} // namespace orvane
