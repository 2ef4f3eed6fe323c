/*
 * Paints the transport strip from left to right: the play/pause button, the playhead readout, then
 * a status line that takes whatever room is left before the right-hand groups. Those groups are
 * placed right to left, starting from the SegmentedBar audio choice: its label, then a stop button
 * and progress bar while processing. The bar is a real child widget; everything else is painted,
 * so the mouse handlers hit-test rectangles from the same geometry helpers. The one exception is
 * the locate link, whose rect is stored by the last paint. Most view model signals simply trigger
 * a repaint.
 */
#include "TransportBarView.h"

#include "SegmentedBar.h"
#include "ShapePainting.h"
#include "StudioColors.h"
#include "StudioFonts.h"
#include "StudioIcons.h"
#include "StudioViewModel.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace orvane {
namespace {

constexpr double kPaddingH = 20;
constexpr double kSpacing = 14;
constexpr double kBackgroundOpacity = 0.65;
constexpr double kPlayWidth = 30;
constexpr double kPlayHeight = 28;
constexpr double kPlayRadius = 6;
constexpr double kPlaySymbolPx = 12.5;
constexpr double kReadoutPx = 12;
constexpr double kStatusPx = 11.5;
constexpr double kStatusLead = 6;
constexpr double kMinFlexibleSpace = 8;
constexpr double kAudioLabelPx = 11.5;
constexpr double kAudioSpacing = 8;
constexpr double kStagePx = 11;
constexpr double kProgressWidth = 96;
constexpr double kProgressHeight = 4;
constexpr double kProgressSpacing = 6;
constexpr double kStopSide = 18;

const QString kAudioLabel = QStringLiteral("Audio");
const QString kReadoutSeparator = QStringLiteral("  /  ");
const QString kLocateLink = QStringLiteral("Locate\u2026");

QStringList audioOptionTitles()
{
    QStringList titles;
    // Titles follow kAllAudioAuditModes order, so segment i maps back to kAllAudioAuditModes[i].
    for (const AudioAuditMode mode : kAllAudioAuditModes)
        titles << QString::fromUtf8(label(mode).data(), static_cast<qsizetype>(label(mode).size()));
    return titles;
}

int audioOptionIndex(AudioAuditMode mode)
{
    for (std::size_t i = 0; i < kAllAudioAuditModes.size(); ++i)
        if (kAllAudioAuditModes[i] == mode)
            return static_cast<int>(i);
    // -1 when the mode is not in the list.
    return -1;
}

} // namespace

TransportBarView::TransportBarView(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
    , audioChoice_(new SegmentedBar(audioOptionTitles(), this))
{
    setFixedHeight(kHeight);
    audioChoice_->setSelectedIndex(audioOptionIndex(viewModel_.audioMode()));
    connect(audioChoice_, &SegmentedBar::optionPressed, this, [this](int index) {
        // at() throws std::out_of_range for an index past the list rather than reading outside it.
        viewModel_.setAudioMode(kAllAudioAuditModes.at(static_cast<std::size_t>(index)));
    });
    connect(&viewModel_, &StudioViewModel::audioModeChanged, this, [this] {
        audioChoice_->setSelectedIndex(audioOptionIndex(viewModel_.audioMode()));
        // Re-placed as well as reselected, so the bar's geometry follows its current size hint.
        placeAudioChoice();
        update();
    });
    // Each of these changes something painted here, so a repaint is enough.
    for (auto signal : {&StudioViewModel::isPlayingChanged, &StudioViewModel::playheadSecondsChanged,
                        &StudioViewModel::selectedHookRankChanged, &StudioViewModel::projectChanged,
                        &StudioViewModel::statusMessageChanged, &StudioViewModel::isProcessingChanged,
                        &StudioViewModel::analysisProgressChanged, &StudioViewModel::exportProgressChanged,
                        &StudioViewModel::isAnalysingChanged, &StudioViewModel::projectMissingRecordingChanged,
                        &StudioViewModel::missingSourceFilesChanged,
                        &StudioViewModel::isExportingChanged})
        connect(&viewModel_, signal, this, [this] { update(); });
    // The status text stays short; a failing tool's own words are one hover away.
    connect(&viewModel_, &StudioViewModel::statusDetailChanged, this, [this] { setToolTip(viewModel_.statusDetail()); });
    // Set once at construction so a detail already present shows before its first change signal.
    setToolTip(viewModel_.statusDetail());
}

QString TransportBarView::readoutText() const
{
    const auto hook = viewModel_.selectedHook();
    // A selected hook shows its own duration; otherwise the whole project's duration is shown.
    const double length = hook ? hook->duration : viewModel_.project().durationSeconds;
    return QString::fromStdString(StudioTheme::formatPreciseTimecode(viewModel_.playheadSeconds())) + kReadoutSeparator
        + QString::fromStdString(StudioTheme::formatPreciseTimecode(length));
}

QRectF TransportBarView::playButtonRect() const
{
    // Vertically centred: with kHeight 44, the button spans y 8 to 36.
    return {kPaddingH, (height() - kPlayHeight) / 2.0, kPlayWidth, kPlayHeight};
}

void TransportBarView::placeAudioChoice()
{
    const QSize size = audioChoice_->sizeHint();
    // Right-aligned kPaddingH from the edge and centred vertically, at the bar's own size hint.
    audioChoice_->setGeometry(width() - qRound(kPaddingH) - size.width(), (height() - size.height()) / 2, size.width(),
                              size.height());
}

double TransportBarView::audioGroupLeft() const
{
    const QFontMetricsF metrics(studioFont(*this, StudioFontFace::system, kAudioLabelPx, QFont::Medium), this);
    // Depends on the bar's current x, so placeAudioChoice must have run; resizeEvent ensures this.
    return audioChoice_->x() - kAudioSpacing - metrics.horizontalAdvance(kAudioLabel);
}

void TransportBarView::resizeEvent(QResizeEvent*)
{
    placeAudioChoice();
}

void TransportBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), studioColor(StudioTheme::deck, kBackgroundOpacity));
    painter.fillRect(QRectF(0, 0, width(), 1), studioColor(StudioTheme::hairline));
    painter.setRenderHint(QPainter::Antialiasing);

    paintPlayButton(painter);
    // The readout's right edge anchors the left side of the status line.
    const double readoutRight = paintReadout(painter);
    const double audioLeft = audioGroupLeft();
    painter.setFont(studioFont(*this, StudioFontFace::system, kAudioLabelPx, QFont::Medium));
    painter.setPen(studioColor(StudioTheme::textSecondary));
    painter.drawText(QRectF(audioLeft, 0, audioChoice_->x() - audioLeft, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     kAudioLabel);

    // Right to left: the audio group, the progress group while work runs, the flexible space.
    double groupsLeft = audioLeft;
    // The stop button and progress only appear while processing.
    if (viewModel_.isProcessing()) {
        paintStopButton(painter);
        groupsLeft = paintProgress(painter, progressRight());
    }
    // For example, a readout ending at 150 and the audio group at 600 give the status 170 to 564,
    // leaving kMinFlexibleSpace plus spacing before the groups.
    paintStatus(painter, readoutRight + kSpacing + kStatusLead, groupsLeft - kSpacing - kMinFlexibleSpace - kSpacing);
}

void TransportBarView::paintPlayButton(QPainter& painter)
{
    const QRectF button = playButtonRect();
    painter.save();
    // Dimmed while held, as press feedback until release.
    if (playPressed_)
        painter.setOpacity(0.6);
    fillRoundedRect(painter, button, kPlayRadius, studioColor(StudioTheme::panel));
    strokeRoundedRectInside(painter, button, kPlayRadius, studioColor(StudioTheme::hairline), 1.0);
    paintStudioIcon(painter, viewModel_.isPlaying() ? StudioIcon::pauseFill : StudioIcon::playFill, button.center(),
                    kPlaySymbolPx, QFont::DemiBold, studioColor(StudioTheme::vermilion));
    painter.restore();
}

double TransportBarView::paintReadout(QPainter& painter)
{
    const QFont font = studioFont(*this, StudioFontFace::monospaced, kReadoutPx, QFont::Medium);
    const QString text = readoutText();
    const double left = playButtonRect().right() + kSpacing;
    const double textWidth = QFontMetricsF(font, this).horizontalAdvance(text);
    painter.setFont(font);
    painter.setPen(studioColor(StudioTheme::textPrimary));
    painter.drawText(QRectF(left, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    // Returned to paintEvent as the left anchor for the status line.
    return left + textWidth;
}

// An analysis or an export shows a stop button beside its progress.
bool TransportBarView::stoppableWorkRuns() const { return viewModel_.isAnalysing() || viewModel_.isExporting(); }

double TransportBarView::progressRight() const
{
    const double right = audioGroupLeft() - kSpacing;
    // When a stop button is shown, the progress shifts left by its width and gap: with the audio
    // group at 600, the right edge moves from 586 to 562.
    return stoppableWorkRuns() ? right - kStopSide - kProgressSpacing : right;
}

QRectF TransportBarView::stopButtonRect() const
{
    if (!stoppableWorkRuns()) return {};
    // The right edge sits kSpacing left of the audio group, vertically centred at y 13 in the
    // 44-high bar.
    return {audioGroupLeft() - kSpacing - kStopSide, (height() - kStopSide) / 2.0, kStopSide, kStopSide};
}

// A round button with a small square, as media players draw "stop".
void TransportBarView::paintStopButton(QPainter& painter)
{
    const QRectF button = stopButtonRect();
    // Processing that is neither analysis nor export gets no stop button.
    if (button.isEmpty()) return;
    painter.save();
    painter.setPen(QPen(studioColor(StudioTheme::hairlineStrong), 1.0));
    painter.setBrush(studioColor(stopPressed_ ? StudioTheme::hairline : StudioTheme::panel));
    // Inset half a pixel so the 1-pixel stroke falls entirely inside the button.
    painter.drawEllipse(button.adjusted(0.5, 0.5, -0.5, -0.5));
    const double square = 6;
    fillRoundedRect(painter, QRectF(button.center().x() - square / 2, button.center().y() - square / 2, square, square), 1.0,
                    studioColor(StudioTheme::vermilion));
    painter.restore();
}

// The stage name and a thin bar, right-aligned at right; returns the group's left edge.
double TransportBarView::paintProgress(QPainter& painter, double right)
{
    const QString stage = viewModel_.analysisStage();
    // A non-empty analysis stage selects analysis progress; an empty one falls back to export
    // progress. Either value is clamped to 0..1.
    const double fraction = std::clamp(stage.isEmpty() ? viewModel_.exportProgress() : viewModel_.analysisProgress(), 0.0, 1.0);
    const QRectF track(right - kProgressWidth, (height() - kProgressHeight) / 2.0, kProgressWidth, kProgressHeight);
    fillRoundedRect(painter, track, kProgressHeight / 2, studioColor(StudioTheme::hairline));
    if (fraction > 0.0)
        fillRoundedRect(painter, QRectF(track.topLeft(), QSizeF(std::max(kProgressHeight, track.width() * fraction), kProgressHeight)),
                        kProgressHeight / 2, studioColor(StudioTheme::vermilion));
    if (stage.isEmpty())
        return track.left();
    const QFont font = studioFont(*this, StudioFontFace::system, kStagePx, QFont::Normal);
    const double stageWidth = QFontMetricsF(font, this).horizontalAdvance(stage);
    const double stageLeft = track.left() - kProgressSpacing - stageWidth;
    painter.setFont(font);
    painter.setPen(studioColor(StudioTheme::textTertiary));
    painter.drawText(QRectF(stageLeft, 0, stageWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, stage);
    return stageLeft;
}

void TransportBarView::paintStatus(QPainter& painter, double left, double right)
{
    // Cleared on every paint, so a link that is no longer drawn cannot be clicked.
    locateLink_ = QRectF();
    const auto& message = viewModel_.statusMessage();
    // With no message or no room, neither the text nor the link is drawn.
    if (!message || right <= left)
        return;
    const QFont font = studioFont(*this, StudioFontFace::system, kStatusPx, QFont::Normal);
    if (viewModel_.projectMissingRecording() || !viewModel_.missingSourceFiles().empty()) {
        const QFont linkFont = studioFont(*this, StudioFontFace::system, kStatusPx, QFont::DemiBold);
        const double linkWidth = QFontMetricsF(linkFont, this).horizontalAdvance(kLocateLink);
        // The link is right-aligned at the available right edge; the message then loses its width
        // plus half a spacing.
        locateLink_ = QRectF(right - linkWidth, 0, linkWidth + 1, height());
        painter.setFont(linkFont);
        painter.setPen(studioColor(StudioTheme::vermilion));
        painter.drawText(locateLink_, Qt::AlignLeft | Qt::AlignVCenter, kLocateLink);
        right -= linkWidth + kSpacing / 2;
    }
    // Long messages are cut with an ellipsis to fit the remaining width.
    const QString shown = QFontMetricsF(font, this).elidedText(*message, Qt::ElideRight, right - left);
    painter.setFont(font);
    painter.setPen(studioColor(StudioTheme::textSecondary));
    painter.drawText(QRectF(left, 0, right - left + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void TransportBarView::mousePressEvent(QMouseEvent* event)
{
    // The link is checked first, then stop, then play. Stop and play only arm on press and act on
    // release.
    if (event->button() == Qt::LeftButton && locateLink_.contains(event->position())) {
        viewModel_.locateMissingFile();
        return;
    }
    if (event->button() == Qt::LeftButton && stopButtonRect().contains(event->position())) {
        stopPressed_ = true;
        update();
        return;
    }
    if (event->button() != Qt::LeftButton || !playButtonRect().contains(event->position()))
        return;
    playPressed_ = true;
    update();
}

void TransportBarView::mouseReleaseEvent(QMouseEvent* event)
{
    // Cancels only if released over the button; a running analysis is cancelled in preference to
    // an export.
    if (stopPressed_) {
        stopPressed_ = false;
        update();
        if (stopButtonRect().contains(event->position())) {
            if (viewModel_.isAnalysing())
                viewModel_.cancelAnalysis();
            else
                viewModel_.cancelExport();
        }
        return;
    }
    if (!playPressed_)
        return;
    playPressed_ = false;
    update();
    // Releasing outside the button drops the press without toggling, so dragging off cancels it.
    if (playButtonRect().contains(event->position()))
        viewModel_.togglePlayback();
}

} // namespace orvane
