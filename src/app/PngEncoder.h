#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace orvane {

// Encodes an image as an 8-bit RGBA PNG, tuned for speed on interface pictures: every row is
// filtered with "Sub" (flat colour turns into runs of zeros) and deflated at the fastest level.
// With several bands, horizontal strips of rows are compressed at once on worker threads and joined
// into one stream. Absent when the image is null or zlib fails.
std::optional<QByteArray> encodePng(const QImage& image, int bands = 1);

} // namespace orvane
