#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

namespace orvane {

// Hands the most recent decoded frame of a player's video to whoever asks (the crop preview, the
// camera monitors).
//
// Frames come as QImage::Format_ARGB32 (B, G, R, A bytes in memory on little-endian machines),
// turned upright. frameSerial() grows by one for every frame made available, so a reader can tell
// whether anything new arrived since its last look. Before the first frame latestFrame() is a null
// image and frameSerial() is 0. Readers call from the main thread.
class FrameTap {
public:
    using ProblemListener = std::function<void(const QString& problem)>;

    virtual ~FrameTap() = default;

    virtual QImage latestFrame() const = 0;
    virtual std::uint64_t frameSerial() const = 0;

    // Told on the main thread, once per kind of trouble, when frames cannot be shown (a pixel
    // format that cannot be converted, a source without pictures). The last good frame stays.
    virtual void setProblemListener(ProblemListener listener) { (void)listener; }
};

} // namespace orvane
