#pragma once

#include <QImage>

#include <cstdint>

namespace orvane {

// Hands the most recent decoded frame of a player's video to whoever asks (the crop preview).
//
// Frames come as QImage::Format_ARGB32, which is B, G, R, A bytes in memory on little-endian
// machines, so they can be uploaded as BGRA textures without a copy. frameSerial() grows by one for
// every frame delivered, so a reader can tell whether anything new arrived since its last look.
// Before the first frame latestFrame() is a null image and frameSerial() is 0.
class FrameTap {
public:
    virtual ~FrameTap() = default;

    virtual QImage latestFrame() const = 0;
    virtual std::uint64_t frameSerial() const = 0;
};

} // namespace orvane
