#pragma once

#include <QPointer>
#include <QWidget>

namespace orvane {

class HeadlessPreviewView;
class PreviewCaptionOverlay;
class StudioViewModel;

// The vertical preview box of the stage: a picture on the monitor matte with the caption overlay
// above it. The picture is the still-based headless preview in render runs, and the live video
// preview once one is installed.
class LivePreviewBox : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 274;
    // The outline runs along the box's edge; the widget reaches this far beyond the box to hold it.
    static constexpr int kOutlineBleed = 1;

    explicit LivePreviewBox(StudioViewModel& viewModel, QWidget* parent = nullptr);

    // Installs the live video preview, drawn whenever the view model is not a headless one. The
    // box takes ownership.
    void setLivePreviewWidget(QWidget* preview);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect boxRect() const;
    void choosePicture();

    StudioViewModel& viewModel_;
    HeadlessPreviewView* headless_ = nullptr;
    QPointer<QWidget> live_;
    PreviewCaptionOverlay* overlay_ = nullptr;
};

} // namespace orvane
