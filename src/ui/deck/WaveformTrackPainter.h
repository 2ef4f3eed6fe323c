#pragma once

#include "CameraSwitchSegment.h"
#include "TapeTimelineMath.h"

#include <QRectF>

#include <vector>

class QImage;
class QPaintDevice;
class QPainter;

namespace orvane {

// Paints one speaker track into rowRect: the label column (round avatar and label) and the tape
// with its waveform and cut marks. fontDevice gives the dpi the label's font is sized for. The
// waveform is the generated one, or the bars of `measuredBars` when given (the recording's sound).
// The avatar is the sample's still of the track's camera, or with `portrait` (a recording's) that
// picture, a plain disc while it is null.
void paintWaveformTrackRow(QPainter& painter, const QPaintDevice& fontDevice, const QRectF& rowRect,
                           const WaveformTrackRow& row, const std::vector<CameraSwitchSegment>& activeSpans,
                           double totalSeconds, const std::vector<WaveformBar>* measuredBars = nullptr,
                           const QImage* portrait = nullptr);

// The width of the waveform canvas in a track row of that width.
double waveformCanvasWidth(const QRectF& rowRect);

} // namespace orvane
