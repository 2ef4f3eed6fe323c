#pragma once

#include <QRectF>
#include <QWidget>

#include <vector>

namespace orvane {

class AnalogVUMeterView;
class CaptionLookControl;
class FramingControl;
class InspectorLinkRow;
class RecordingSound;
class StudioButton;
class StudioSwitch;
class StudioViewModel;
class VoiceCameraRows;

// The scrolling content of the inspector: the cleanup switch with the VU meter, the camera-cut switch
// (with a camera popup per voice when the episode's cameras are files), the caption switch, the framing control, the Tighten switch with the three exports and the links, with hairlines between
// the groups. It paints the texts and dividers and places the controls on resize.
class InspectorColumn : public QWidget {
    Q_OBJECT

public:
    explicit InspectorColumn(StudioViewModel& viewModel, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    StudioSwitch& cleanupSwitch() { return *cleanupSwitch_; }
    StudioSwitch& cameraCutSwitch() { return *cameraCutSwitch_; }
    StudioSwitch& captionsSwitch() { return *captionsSwitch_; }
    StudioSwitch& tightenSwitch() { return *tightenSwitch_; }
    CaptionLookControl& captionLook() { return *captionLook_; }
    AnalogVUMeterView& meter() { return *meter_; }
    FramingControl& framing() { return *framing_; }
    VoiceCameraRows& voiceCameras() { return *voiceCameras_; }
    StudioButton& exportVerticalButton() { return *exportVertical_; }
    StudioButton& finalCutButton() { return *finalCut_; }
    StudioButton& premiereButton() { return *premiere_; }
    InspectorLinkRow& links() { return *links_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TextSlot {
        QRectF rect;
        QString text;
        double px = 13.5;
        bool secondary = false;
    };

    // Places every control and records the texts and dividers; returns the content height.
    double layOut(double width);
    void syncFromViewModel();
    void syncMeter();

    StudioViewModel& viewModel_;
    // The measured sound the needle reads, looked up once (the meter syncs on every playhead tick).
    RecordingSound& sound_;
    StudioSwitch* cleanupSwitch_ = nullptr;
    StudioSwitch* cameraCutSwitch_ = nullptr;
    StudioSwitch* captionsSwitch_ = nullptr;
    StudioSwitch* tightenSwitch_ = nullptr;
    CaptionLookControl* captionLook_ = nullptr;
    AnalogVUMeterView* meter_ = nullptr;
    FramingControl* framing_ = nullptr;
    VoiceCameraRows* voiceCameras_ = nullptr;
    StudioButton* exportVertical_ = nullptr;
    StudioButton* finalCut_ = nullptr;
    StudioButton* premiere_ = nullptr;
    InspectorLinkRow* links_ = nullptr;

    std::vector<TextSlot> texts_;
    std::vector<double> dividerYs_;
    double contentHeight_ = 0.0;
};

} // namespace orvane
