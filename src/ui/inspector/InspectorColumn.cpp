/*
 * Lays out the inspector's controls top to bottom in one pass. layOut places the child widgets,
 * records the texts and divider lines that paintEvent draws, and returns the total height, which
 * sizeHint reports. The switches and buttons call setters on the view model. View model signals
 * refresh the switches and the VU meter. Layout runs again on resize and whenever the voice-camera
 * rows change, and updateGeometry tells the enclosing layout that the height has moved.
 */
#include "InspectorColumn.h"

#include "AnalogVUMeterView.h"
#include "CaptionLookControl.h"
#include "RecordingSound.h"
#include "FramingControl.h"
#include "InspectorLinkRow.h"
#include "StudioButton.h"
#include "StudioColors.h"
#include "StudioFonts.h"
#include "StudioSwitch.h"
#include "StudioViewModel.h"
#include "VoiceCameraRows.h"
#include "VuMeterMath.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace orvane {
namespace {

constexpr double kPaddingH = 18;
constexpr double kPaddingBottom = 16;
constexpr double kGroupSpacing = 18;
constexpr double kAudioSpacing = 10;
constexpr double kRowTextSpacing = 10;
constexpr double kSwitchRowSpacing = 12;
constexpr double kFramingSpacing = 8;
constexpr double kExportSpacing = 9;
constexpr double kLinksExtraTop = 2;
constexpr double kMeterHeight = 74;
constexpr double kRowTextPx = 13.5;
constexpr double kFramingTitlePx = 13;

const QString kCleanupTitle = QStringLiteral("Studio Voice\nCleanup");
const QString kCameraCutTitle = QStringLiteral("Auto Camera Cut");
const QString kCaptionsTitle = QStringLiteral("Broadcast Captions");
const QString kFramingTitle = QStringLiteral("9:16 Framing");
const QString kTightenTitle = QStringLiteral("Tighten Cuts");

} // namespace

InspectorColumn::InspectorColumn(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
    , sound_(RecordingSound::of(viewModel))
    , cleanupSwitch_(new StudioSwitch(this))
    , cameraCutSwitch_(new StudioSwitch(this))
    , captionsSwitch_(new StudioSwitch(this))
    , tightenSwitch_(new StudioSwitch(this))
    , captionLook_(new CaptionLookControl(viewModel, this))
    , meter_(new AnalogVUMeterView(this))
    , framing_(new FramingControl(viewModel, this))
    , voiceCameras_(new VoiceCameraRows(viewModel, this))
    , exportVertical_(new StudioButton(QStringLiteral("Export Vertical Clips"), primaryExportButtonStyle(), this))
    , finalCut_(new StudioButton(QStringLiteral("Send to Final Cut Pro"), secondaryExportButtonStyle(), this))
    , premiere_(new StudioButton(QStringLiteral("Send to Premiere"), secondaryExportButtonStyle(), this))
    , links_(new InspectorLinkRow(this))
{
    // clicked carries the switch's new checked state straight into the matching view model setter.
    connect(cleanupSwitch_, &StudioSwitch::clicked, &viewModel_, &StudioViewModel::setEnableDeepFilterNet);
    connect(cameraCutSwitch_, &StudioSwitch::clicked, &viewModel_, &StudioViewModel::setEnableSortformer);
    connect(captionsSwitch_, &StudioSwitch::clicked, &viewModel_, &StudioViewModel::setEnableBroadcastCaptions);
    connect(tightenSwitch_, &StudioSwitch::clicked, &viewModel_, &StudioViewModel::setTightenCuts);
    connect(exportVertical_, &StudioButton::clicked, &viewModel_, &StudioViewModel::exportSelectedClipHEVC);
    connect(finalCut_, &StudioButton::clicked, &viewModel_, [this] { viewModel_.exportXML(false); });
    connect(premiere_, &StudioButton::clicked, &viewModel_, [this] { viewModel_.exportXML(true); });
    connect(links_, &InspectorLinkRow::linkPressed, &viewModel_, [this](InspectorLink link) {
        switch (link) {
        case InspectorLink::copyCli:
            viewModel_.copyCLICommand();
            break;
        case InspectorLink::details:
            viewModel_.setShowDetailsSheet(true);
            break;
        case InspectorLink::support:
            viewModel_.setShowSupportSheet(true);
            break;
        }
    });

    // The switches are updated from these four flags. The view model's signals also fire after the
    // switches' own clicks, which keeps both sides in agreement.
    for (auto signal : {&StudioViewModel::enableDeepFilterNetChanged, &StudioViewModel::enableSortformerChanged,
                        &StudioViewModel::enableBroadcastCaptionsChanged, &StudioViewModel::tightenCutsChanged})
        connect(&viewModel_, signal, this, &InspectorColumn::syncFromViewModel);
    // The needle depends on the playhead, the cleanup flag, the audio mode and the project. Any of
    // these changing, or new measured levels, moves it again.
    for (auto signal : {&StudioViewModel::playheadSecondsChanged, &StudioViewModel::enableDeepFilterNetChanged,
                        &StudioViewModel::audioModeChanged, &StudioViewModel::projectChanged,
                        &StudioViewModel::cleanAudioPlayerChanged})
        connect(&viewModel_, signal, this, &InspectorColumn::syncMeter);
    connect(&sound_, &RecordingSound::levelsChanged, this, &InspectorColumn::syncMeter);
    // Rows appearing or disappearing change the column's height, so layout runs again and the new
    // size hint is published.
    connect(voiceCameras_, &VoiceCameraRows::rowsChanged, this, [this] {
        contentHeight_ = layOut(width());
        updateGeometry();
        update();
    });
    syncFromViewModel();
    syncMeter();
    // Laid out once at the widget's initial width. resizeEvent lays it out again at the real
    // width.
    contentHeight_ = layOut(width());
}

void InspectorColumn::syncFromViewModel()
{
    cleanupSwitch_->setChecked(viewModel_.enableDeepFilterNet());
    cameraCutSwitch_->setChecked(viewModel_.enableSortformer());
    captionsSwitch_->setChecked(viewModel_.enableBroadcastCaptions());
    tightenSwitch_->setChecked(viewModel_.tightenCuts());
}

void InspectorColumn::syncMeter()
{
    if (viewModel_.project().sourceURL) {
        // A recording's needle follows what is heard; it rests until the sound has been measured.
        const auto rms = sound_.monitoredRms(viewModel_.playheadSeconds());
        meter_->setLevel(rms ? vuLevelForRms(*rms) : 0.0);
    } else {
        // Without a recording, the needle follows a simulated level derived from the playhead and
        // whether cleanup is on.
        meter_->setLevel(vuNeedleLevel(viewModel_.playheadSeconds(), viewModel_.enableDeepFilterNet()));
    }
    meter_->setCleanActive(vuIsCleanActive(viewModel_.enableDeepFilterNet(), viewModel_.audioMode()));
}

double InspectorColumn::layOut(double width)
{
    texts_.clear();
    dividerYs_.clear();
    // The content width between the side paddings, clamped so a very narrow column never gives a
    // negative width.
    const double inner = std::max(0.0, width - 2 * kPaddingH);
    const QFontMetricsF rowText(studioFont(*this, StudioFontFace::system, kRowTextPx, QFont::Medium), this);
    const QFontMetricsF framingText(studioFont(*this, StudioFontFace::system, kFramingTitlePx, QFont::Medium), this);
    const double switchWidth = StudioSwitch::kWidth;
    const double switchHeight = StudioSwitch::kHeight;

    // A text, a flexible space and a switch, vertically centred in one row.
    const auto switchRow = [&](double top, const QString& text, double textHeight, StudioSwitch* toggle) {
        // The row is as tall as the taller of the text and the switch, and the shorter of the two
        // is centred vertically. The text's width stops 10 px short of the right-aligned switch,
        // and the function returns the bottom of the row.
        const double rowHeight = std::max(textHeight, switchHeight);
        const double switchLeft = kPaddingH + inner - switchWidth;
        texts_.push_back({QRectF(kPaddingH, top + (rowHeight - textHeight) / 2,
                                 std::max(0.0, switchLeft - kRowTextSpacing - kPaddingH), textHeight),
                          text, kRowTextPx, false});
        toggle->move(qRound(switchLeft), qRound(top + (rowHeight - switchHeight) / 2));
        return top + rowHeight;
    };
    // Records a hairline 18 px below top and returns the next group's top. For example, top = 100
    // puts the line at 118, and the next group starts at 137 (18 + 1 px line + 18).
    const auto divider = [&](double top) {
        dividerYs_.push_back(top + kGroupSpacing);
        return top + kGroupSpacing + 1 + kGroupSpacing;
    };

    // Both lines of the cleanup title always show.
    double y = switchRow(0, kCleanupTitle, rowText.lineSpacing() + rowText.height(), cleanupSwitch_);
    y += kAudioSpacing;
    // meterGeometry can adjust the rectangle, but the layout always advances by the full
    // kMeterHeight.
    meter_->setGeometry(AnalogVUMeterView::meterGeometry(QRectF(kPaddingH, y, inner, kMeterHeight).toRect()));
    y = divider(y + kMeterHeight);

    y = switchRow(y, kCameraCutTitle, rowText.height(), cameraCutSwitch_);
    // The voice-camera rows only take space when they have rows. Otherwise the captions switch
    // follows the camera-cut switch directly.
    if (voiceCameras_->hasRows()) {
        const int rowsHeight = voiceCameras_->sizeHint().height();
        voiceCameras_->setGeometry(QRectF(kPaddingH, y + kSwitchRowSpacing, inner, rowsHeight).toRect());
        y += kSwitchRowSpacing + rowsHeight;
    }
    y = switchRow(y + kSwitchRowSpacing, kCaptionsTitle, rowText.height(), captionsSwitch_);
    const int lookHeight = captionLook_->sizeHint().height();
    captionLook_->setGeometry(QRectF(kPaddingH, y + kSwitchRowSpacing, inner, lookHeight).toRect());
    // The caption look control sits under the captions switch, and the divider follows the
    // control.
    y = divider(y + kSwitchRowSpacing + lookHeight);

    // The framing title is the only text marked secondary, so paintEvent draws it in the secondary
    // colour.
    texts_.push_back({QRectF(kPaddingH, y, inner, framingText.height()), kFramingTitle, kFramingTitlePx, true});
    y += framingText.height() + kFramingSpacing;
    framing_->setGeometry(QRectF(kPaddingH, y, inner, FramingControl::kHeight).toRect());
    y = divider(y + FramingControl::kHeight);

    // Each export button takes its own preferred height, with 9 px between the buttons.
    for (StudioButton* button : {exportVertical_, finalCut_, premiere_}) {
        const int buttonHeight = button->sizeHint().height();
        button->setGeometry(QRectF(kPaddingH, y, inner, buttonHeight).toRect());
        y += buttonHeight + kExportSpacing;
    }
    // The exports' option sits under them, where the column was already scrolled to: the column
    // above keeps its place.
    y = switchRow(y + kSwitchRowSpacing - kExportSpacing, kTightenTitle, rowText.height(), tightenSwitch_) + kExportSpacing;
    // After the Tighten row, the net gap is kGroupSpacing + kLinksExtraTop (20 px): the
    // kExportSpacing added on the line above is taken back here.
    y += kGroupSpacing - kExportSpacing + kLinksExtraTop;
    const QSize links = links_->sizeHint();
    // The link row gets at least the inner width, or its own preferred width if that is wider.
    links_->setGeometry(qRound(kPaddingH), qRound(y), std::max(links.width(), qRound(inner)), links.height());
    return y + links.height() + kPaddingBottom;
}

QSize InspectorColumn::sizeHint() const
{
    // The width is fixed at 274, and the height is the last laid-out content height, rounded up.
    return {274, static_cast<int>(std::ceil(contentHeight_))};
}

QSize InspectorColumn::minimumSizeHint() const
{
    return sizeHint();
}

void InspectorColumn::resizeEvent(QResizeEvent*)
{
    // updateGeometry is only called when the height actually changed, so a plain width change that
    // keeps the height does not ask the parent to lay out again.
    const double height = layOut(width());
    if (height != contentHeight_) {
        contentHeight_ = height;
        updateGeometry();
    }
}

void InspectorColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const TextSlot& slot : texts_) {
        painter.setFont(studioFont(*this, StudioFontFace::system, slot.px, QFont::Medium));
        painter.setPen(studioColor(slot.secondary ? StudioTheme::textSecondary : StudioTheme::textPrimary));
        // The rectangle gets 1 px of slack on the right beyond the width recorded in layOut.
        painter.drawText(slot.rect.adjusted(0, 0, 1, 0), Qt::AlignLeft | Qt::AlignVCenter, slot.text);
    }
    const QColor hairline = studioColor(StudioTheme::hairline);
    for (const double y : dividerYs_)
        painter.fillRect(QRectF(kPaddingH, y, std::max(0.0, width() - 2 * kPaddingH), 1), hairline);
}

} // namespace orvane
