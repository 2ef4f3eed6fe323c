#pragma once

#include "CameraSwitchSegment.h"
#include "TapeTimelineMath.h"

#include <QRectF>

#include <vector>

class QPaintDevice;
class QPainter;

namespace orvane {

// Paints one speaker track into rowRect: the label column (round avatar and label) and the tape
// with its generated waveform and cut marks. fontDevice gives the dpi the label's font is sized for.
void paintWaveformTrackRow(QPainter& painter, const QPaintDevice& fontDevice, const QRectF& rowRect,
                           const WaveformTrackRow& row, const std::vector<CameraSwitchSegment>& activeSpans,
                           double totalSeconds);

} // namespace orvane
