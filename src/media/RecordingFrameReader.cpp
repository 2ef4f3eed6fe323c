#include "RecordingFrameReader.h"

#include "FfmpegError.h"

extern "C" {
#include <libavutil/display.h>
}

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

// The decoder skips seeks to time 0 or before; a microsecond in still rewinds to the first frame.
constexpr double kRewindSeconds = 1e-6;

// Degrees the stored picture turns clockwise to stand upright, from the stream's display matrix.
int clockwiseTurnDegrees(const AVStream& stream)
{
    const uint8_t* matrix = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (matrix == nullptr)
        return 0;
    // FFmpeg gives the counter-clockwise angle, in (-180, 180].
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (std::isnan(counterClockwise))
        return 0;
    const int quarters = static_cast<int>(std::lround(-counterClockwise / 90.0));
    return ((quarters % 4) + 4) % 4 * 90;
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
    : decoder_(std::move(decoder)), turnDegrees_(clockwiseTurnDegrees(*decoder_.stream()))
{
}

Result<QImage> RecordingFrameReader::frameAt(double seconds, QSize maxSize)
{
    // A stream that ends early has nothing after a seek near the asked time; stepping further back
    // finds its last picture without decoding a long file from the start.
    // Files that cannot seek back are read again from their start, as a last resort.
    std::optional<StudioError> failure;
    for (const double back : {0.0, 2.0, 10.0, 60.0, -1.0}) {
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
        QImage image = toImage(**shown, maxSize);
        if (image.isNull())
            return ffmpegError(AVERROR(EINVAL), "Converting a picture of " + decoder_.path().string());
        return image;
    }
    if (failure)
        return *failure;
    return ffmpegError(AVERROR_EOF, "Finding a picture at " + std::to_string(seconds) + " s in " +
                                        decoder_.path().string());
}

Result<FramePtr> RecordingFrameReader::decodeUntil(double seconds)
{
    FramePtr shown;
    while (true) {
        auto next = decoder_.nextFrame();
        if (!next) {
            // A damaged stretch ends the search; the last good picture before it stands in.
            if (shown)
                return shown;
            return next.error();
        }
        FramePtr frame = std::move(next).value();
        if (!frame)
            return shown;
        const double start = decoder_.frameSeconds(*frame);
        // A frame starting within half a frame of the time counts as the one shown there.
        if (shown && start > seconds + decoder_.frameDurationSeconds(*frame) / 2)
            return shown;
        shown = std::move(frame);
        if (start >= seconds)
            return shown;
    }
}

QImage RecordingFrameReader::toImage(const AVFrame& frame, QSize maxSize)
{
    if (frame.width <= 0 || frame.height <= 0 || maxSize.isEmpty())
        return {};
    // Fit the upright picture, then scale the stored one to match.
    const bool quarter = turnDegrees_ % 180 != 0;
    const QSize upright = quarter ? QSize(frame.height, frame.width) : QSize(frame.width, frame.height);
    const QSize fitted = upright.scaled(maxSize, Qt::KeepAspectRatio).boundedTo(upright).expandedTo(QSize(1, 1));
    const QSize stored = quarter ? fitted.transposed() : fitted;

    scaler_.reset(sws_getCachedContext(scaler_.release(), frame.width, frame.height,
                                       static_cast<AVPixelFormat>(frame.format), stored.width(), stored.height(),
                                       AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler_)
        return {};
    QImage image(stored, QImage::Format_ARGB32);
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, planes, strides) <= 0)
        return {};
    if (turnDegrees_ == 0)
        return image;
    return image.transformed(QTransform().rotate(turnDegrees_));
}

} // namespace orvane
