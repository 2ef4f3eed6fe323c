#pragma once

#include "CropFramingMode.h"

#include <QImage>
#include <QString>

#include <cstdint>

namespace orvane {

// Resource path of a camera's still (":/stills/" + studioStillName + ".png").
QString sampleStillResource(std::int64_t camera);

// The sample's vertical picture (1080 x 1920, ARGB32) over exportBackgroundColor: `primary` filling
// the frame (single916), `primary` in the upper band and `secondary` in the lower one (split2Up), or
// `primary` at full width, centred, letterboxed (wide).
QImage composeSampleFrame(CropFramingMode mode, const QImage& primary, const QImage& secondary);

} // namespace orvane
