/*
 * Draws the deck's two speaker tracks and the playhead, and turns left presses and drags into
 * seeks. The tracks are painted once into tracksCache_ by tracksLayer and reused until something
 * clears it. Project, portrait and sound-level changes and resizes clear it; playhead moves only
 * repaint, so paintPlayhead draws over the cached layer. Each row uses measured bars when
 * RecordingSound has levels, and the generated waveform otherwise.
 */
#include "TapeTracksView.h"

#include "MeasuredWaveform.h"
#include "RecordingSound.h"
#include "StudioColors.h"
#include "StudioViewModel.h"
#include "TapeTimelineMath.h"
#include "TrackPortraits.h"
#include "WaveformTrackPainter.h"

#include <QMouseEvent>
#include <QPainter>

namespace orvane {
namespace {

constexpr double kPlayheadDotSize = 8;
constexpr double kPlayheadBarWidth = 2;

} // namespace

TapeTracksView::TapeTracksView(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), portraits_(new TrackPortraits(viewModel, this))
{
    // Every pixel is covered by the cached layer, which paintTracks fills with the canvas colour
    // first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(portraits_, &TrackPortraits::portraitsChanged, this, [this] {
        tracksCache_ = QPixmap();
        update();
    });
    connect(&viewModel_, &StudioViewModel::projectChanged, this, [this] {
        tracksCache_ = QPixmap();
        update();
    });
    // Leaves the cache alone: only the playhead line moves.
    connect(&viewModel_, &StudioViewModel::playheadSecondsChanged, this, [this] { update(); });
    connect(&RecordingSound::of(viewModel_), &RecordingSound::levelsChanged, this, [this] {
        tracksCache_ = QPixmap();
        update();
    });
}

QRectF TapeTracksView::rowRect(int row) const
{
    // The two rows and their padding sit centred in whatever height the deck leaves.
    const double content = 2 * kVerticalPadding + 2 * kRowHeight + kRowSpacing;
    // A 140-tall view has content 24 + 100 + 8 = 132, so row 0 starts at (140 - 132) / 2 + 12 = 16
    // and row 1 at 74.
    const double top = (height() - content) / 2.0 + kVerticalPadding;
    return {0, top + row * (kRowHeight + kRowSpacing), std::max(0.0, width() - kTracksRightInset), kRowHeight};
}

void TapeTracksView::resizeEvent(QResizeEvent*)
{
    tracksCache_ = QPixmap();
}

void TapeTracksView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Drawn at the origin; the pixmap's device pixel ratio makes it cover the widget in logical
    // points.
    painter.drawPixmap(0, 0, tracksLayer(painter.device()->devicePixelRatioF()));
    painter.setRenderHint(QPainter::Antialiasing);
    paintPlayhead(painter);
}

const QPixmap& TapeTracksView::tracksLayer(double devicePixelRatio)
{
    // A cache made at another pixel ratio is remade, so moving the window to a screen of different
    // density repaints the tracks at that density.
    if (!tracksCache_.isNull() && tracksCache_.devicePixelRatio() == devicePixelRatio)
        return tracksCache_;
    // Sized in device pixels: an 800 by 140 view at ratio 2 gives 1600 by 280.
    tracksCache_ = QPixmap((QSizeF(size()) * devicePixelRatio).toSize());
    tracksCache_.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&tracksCache_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintTracks(painter);
    return tracksCache_;
}

void TapeTracksView::paintTracks(QPainter& painter)
{
    painter.fillRect(rect(), studioColor(StudioTheme::canvas));
    const StudioProject& project = viewModel_.project();
    const double total = timelineTotalSeconds(project);
    const auto& rows = waveformTrackRows();
    const std::vector<SoundLevels>* sound = RecordingSound::of(viewModel_).recordingLevels();
    // The loudest window is taken over all sound tracks, so both rows share one scale.
    const double loudest = sound != nullptr ? loudestRms(*sound) : 0.0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QRectF row = rowRect(static_cast<int>(i));
        const auto spans = trackActiveSpans(project.cameraSegments, rows[i]);
        // The sample keeps its stills; a recording shows its own people.
        const QImage portrait = portraits_->portrait(rows[i].avatarCam);
        // Only a project naming a source recording passes a face; otherwise nullptr is passed.
        const QImage* face = project.sourceURL ? &portrait : nullptr;
        if (sound == nullptr) {
            paintWaveformTrackRow(painter, *this, row, rows[i], spans, total, nullptr, face);
            continue;
        }
        // One sound track per microphone gives each speaker its own; else the mix, masked.
        const bool ownTrack = sound->size() > i && sound->size() > 1;
        const std::vector<WaveformBar> bars =
            measuredWaveformBars(waveformCanvasWidth(row), row.height(), total, spans,
                                 ownTrack ? (*sound)[i] : sound->front(), loudest, !ownTrack);
        paintWaveformTrackRow(painter, *this, row, rows[i], spans, total, &bars, face);
    }
}

void TapeTracksView::paintPlayhead(QPainter& painter)
{
    const double total = timelineTotalSeconds(viewModel_.project());
    // The whole widget width serves as the tracks area, matching seekTo.
    const double x = playheadX(viewModel_.playheadSeconds(), width(), total);
    const QColor color = studioColor(StudioTheme::vermilion);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(x - kPlayheadDotSize / 2, 0, kPlayheadDotSize, kPlayheadDotSize));
    // The bar starts below the dot and runs to the bottom edge.
    painter.fillRect(QRectF(x - kPlayheadBarWidth / 2, kPlayheadDotSize, kPlayheadBarWidth,
                            height() - kPlayheadDotSize),
                     color);
}

void TapeTracksView::seekTo(double x)
{
    viewModel_.seek(seekSecondsForX(x, width(), timelineTotalSeconds(viewModel_.project())));
}

void TapeTracksView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The press seeks at once; moves then keep seeking while the left button stays down.
    seeking_ = true;
    seekTo(event->position().x());
}

void TapeTracksView::mouseMoveEvent(QMouseEvent* event)
{
    // The buttons() check stops moves without the left button held from seeking.
    if (seeking_ && (event->buttons() & Qt::LeftButton))
        seekTo(event->position().x());
}

} // namespace orvane
