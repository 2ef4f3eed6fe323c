#include "RecordingFrameReader.h"

#include "FfmpegError.h"


#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

// The decoder skips seeks to time 0 or before; a microsecond in still rewinds to the first frame.
constexpr double kRewindSeconds = 1e-6;
// Up to this far past the frame shown last, decoding on is cheaper than seeking to a keyframe.
constexpr double kDecodeOnSeconds = 1.0;

// The display matrix as a Qt transform (Qt maps (x, y) to (m11 x + m21 y, m12 x + m22 y), the
// layer geometry's a, b, c, d); anything but quarter turns and mirrors is taken as upright.
QTransform uprightTransform(const AVStream& stream)
{
    const AffineTransform t = displayTransform(stream);
    const auto whole = [](double v) { return std::lround(v); };
    const bool axisAligned = std::abs(t.a - whole(t.a)) < 1e-3 && std::abs(t.b - whole(t.b)) < 1e-3 &&
                             std::abs(t.c - whole(t.c)) < 1e-3 && std::abs(t.d - whole(t.d)) < 1e-3 &&
                             std::abs(t.a * t.d - t.b * t.c) > 0.5;
    if (!axisAligned) return {};
    return QTransform(static_cast<double>(whole(t.a)), static_cast<double>(whole(t.b)),
                      static_cast<double>(whole(t.c)), static_cast<double>(whole(t.d)), 0.0, 0.0);
}

} // namespace

Result<RecordingFrameReader> RecordingFrameReader::open(const std::filesystem::path& path)
{
    auto decoder = MediaDecoder::open(path, AVMEDIA_TYPE_VIDEO);
    if (!decoder)
        return decoder.error();
    return RecordingFrameReader(std::move(decoder).value());
}

RecordingFrameReader::RecordingFrameReader(MediaDecoder decoder)
    : decoder_(std::move(decoder)), upright_(uprightTransform(*decoder_.stream()))
{
}

Result<QImage> RecordingFrameReader::frameAt(double seconds, QSize maxSize)
{
    const auto picture = [&]() -> Result<QImage> {
        QImage image = toImage(*current_, maxSize);
        if (image.isNull())
            return ffmpegError(AVERROR(EINVAL), "Converting a picture of " + decoder_.path().string());
        return image;
    };
    if (canDecodeOnTo(seconds)) {
        if (auto shown = decodeUntil(seconds); shown && *shown)
            return picture();
    }
    // A stream that ends early has nothing after a seek near the asked time; stepping further back
    // finds its last picture without decoding a long file from the start.
    // Files that cannot seek back are read again from their start, as a last resort.
    std::optional<StudioError> failure;
    for (const double back : {0.0, 2.0, 10.0, 60.0, -1.0}) {
        current_.reset();
        ahead_.reset();
        if (back < 0.0) {
            auto reopened = MediaDecoder::open(decoder_.path(), AVMEDIA_TYPE_VIDEO);
            if (!reopened)
                return reopened.error();
            decoder_ = std::move(reopened).value();
        } else if (auto sought = decoder_.seekTo(std::max(kRewindSeconds, seconds - back)); !sought) {
            return sought.error();
        }
        auto shown = decodeUntil(seconds);
        if (!shown) {
            failure = shown.error();
            continue;
        }
        if (!*shown)
            continue;
        return picture();
    }
    if (failure)
        return *failure;
    return ffmpegError(AVERROR_EOF, "Finding a picture at " + std::to_string(seconds) + " s in " +
                                        decoder_.path().string());
}

bool RecordingFrameReader::canDecodeOnTo(double seconds) const
{
    if (!current_)
        return false;
    const double shown = decoder_.frameSeconds(*current_);
    return seconds >= shown && seconds < shown + kDecodeOnSeconds;
}

Result<bool> RecordingFrameReader::decodeUntil(double seconds)
{
    FramePtr shown = std::move(current_);
    const auto keep = [&](FramePtr frame) {
        current_ = std::move(frame);
        return current_ != nullptr;
    };
    while (true) {
        FramePtr frame = std::move(ahead_);
        if (!frame) {
            auto next = decoder_.nextFrame();
            if (!next) {
                // A damaged stretch ends the search; the last good picture before it stands in.
                if (shown)
                    return keep(std::move(shown));
                return next.error();
            }
            frame = std::move(next).value();
        }
        if (!frame)
            return keep(std::move(shown));
        const double start = decoder_.frameSeconds(*frame);
        // A frame starting within half a frame of the time counts as the one shown there.
        if (shown && start > seconds + decoder_.frameDurationSeconds(*frame) / 2) {
            ahead_ = std::move(frame);
            return keep(std::move(shown));
        }
        shown = std::move(frame);
        if (start >= seconds)
            return keep(std::move(shown));
    }
}

QImage RecordingFrameReader::toImage(const AVFrame& frame, QSize maxSize)
{
    if (frame.width <= 0 || frame.height <= 0 || maxSize.isEmpty())
        return {};
    // Fit the upright picture, then scale the stored one to match.
    const bool quarter = upright_.m11() == 0.0;
    const QSize upright = quarter ? QSize(frame.height, frame.width) : QSize(frame.width, frame.height);
    const QSize fitted = upright.scaled(maxSize, Qt::KeepAspectRatio).boundedTo(upright).expandedTo(QSize(1, 1));
    const QSize stored = quarter ? fitted.transposed() : fitted;

    QImage image(stored, QImage::Format_ARGB32);
    const PlanarPicture picture{frame.data,
                                frame.linesize,
                                frame.width,
                                frame.height,
                                static_cast<AVPixelFormat>(frame.format),
                                frame.colorspace,
                                frame.color_range};
    if (!scaler_.scale(picture, image.bits(), static_cast<int>(image.bytesPerLine()), stored.width(), stored.height()))
        return {};
    if (upright_.isIdentity())
        return image;
    return image.transformed(upright_);
}

} // namespace orvane
