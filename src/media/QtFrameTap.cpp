/*
 * Takes frames from a QVideoSink and turns them into upright ARGB32 images for readers on the main
 * thread. The sink's handler, run on the delivering thread, only stores the frame as pending and,
 * if no conversion is running, starts convertWhileFramesWait on a two-thread pool; that loop takes
 * the newest pending frame until none is left, so frames arriving mid-conversion overwrite one
 * another and only the newest is converted. Shared state sits in a Shared block under its mutex,
 * apart from the atomic serial and problem flag. Frames that cannot be converted become messages
 * that frameSerial() passes to the listener on a later event-loop pass, once per distinct message.
 */
#include "QtFrameTap.h"

#include "BgraScaler.h"

#include <QThreadPool>
#include <QTimer>
#include <QTransform>
#include <QVideoFrameFormat>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace orvane {

// What the tap shares with the sink's delivering thread and the conversion worker; it lives as
// long as any of them holds it, so a tap can go away while a conversion is still running.
struct QtFrameTap::Shared {
    std::mutex mutex;
    std::condition_variable idle;
    // The newest frame not yet converted; a later arrival overwrites it unconverted.
    QVideoFrame pending;
    bool hasPending = false;
    // True from the moment a task is queued until its loop finds nothing pending; keeps a second
    // task for the same tap from starting.
    bool converting = false;
    QImage latest;
    std::atomic<std::uint64_t> serial{0};
    // Filled by the worker until frameSerial() takes them; hasProblems lets frameSerial() check
    // without the mutex.
    std::vector<QString> problems;
    std::atomic<bool> hasProblems{false};
    // Used by the one conversion running at a time.
    BgraScaler scaler;

    void convertWhileFramesWait();
};

namespace {

// Conversions get threads of their own, so a long export on the global pool never starves them.
QThreadPool& conversionPool()
{
    // Made on first use and never deleted here, so it outlives every tap and any conversion still
    // queued on it.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(2);
        return made;
    }();
    return *pool;
}

} // namespace

namespace {

// The FFmpeg layout of a mapped frame's planes; AV_PIX_FMT_NONE for layouts left to Qt.
AVPixelFormat ffmpegLayout(QVideoFrameFormat::PixelFormat format)
{
    // Premultiplied formats map to the same layout as their straight forms.
    switch (format) {
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied: return AV_PIX_FMT_ARGB;
    case QVideoFrameFormat::Format_XRGB8888: return AV_PIX_FMT_0RGB;
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied: return AV_PIX_FMT_BGRA;
    case QVideoFrameFormat::Format_BGRX8888: return AV_PIX_FMT_BGR0;
    case QVideoFrameFormat::Format_ABGR8888: return AV_PIX_FMT_ABGR;
    case QVideoFrameFormat::Format_XBGR8888: return AV_PIX_FMT_0BGR;
    case QVideoFrameFormat::Format_RGBA8888: return AV_PIX_FMT_RGBA;
    case QVideoFrameFormat::Format_RGBX8888: return AV_PIX_FMT_RGB0;
    case QVideoFrameFormat::Format_YUV420P:
    // YV12 shares YUV420P's layout; its chroma planes are put in order before scaling.
    case QVideoFrameFormat::Format_YV12: return AV_PIX_FMT_YUV420P;
    case QVideoFrameFormat::Format_YUV422P: return AV_PIX_FMT_YUV422P;
    case QVideoFrameFormat::Format_UYVY: return AV_PIX_FMT_UYVY422;
    case QVideoFrameFormat::Format_YUYV: return AV_PIX_FMT_YUYV422;
    case QVideoFrameFormat::Format_NV12: return AV_PIX_FMT_NV12;
    case QVideoFrameFormat::Format_NV21: return AV_PIX_FMT_NV21;
    case QVideoFrameFormat::Format_Y8: return AV_PIX_FMT_GRAY8;
    // The 16-bit and 10-bit formats are read as little-endian.
    case QVideoFrameFormat::Format_Y16: return AV_PIX_FMT_GRAY16LE;
    case QVideoFrameFormat::Format_P010: return AV_PIX_FMT_P010LE;
    case QVideoFrameFormat::Format_P016: return AV_PIX_FMT_P016LE;
    case QVideoFrameFormat::Format_YUV420P10: return AV_PIX_FMT_YUV420P10LE;
    default: return AV_PIX_FMT_NONE;
    }
}

// Converts the mapped planes with libswscale, which is several times faster than Qt's own
// conversion (it renders through an OpenGL context of its own, in software on machines without a
// GPU). Null when the layout is one Qt has to handle.
AVColorSpace statedColorSpace(QVideoFrameFormat::ColorSpace space)
{
    // BT.601 goes as SMPTE 170M, which uses the same matrix; any other space goes as unspecified.
    switch (space) {
    case QVideoFrameFormat::ColorSpace_BT601: return AVCOL_SPC_SMPTE170M;
    case QVideoFrameFormat::ColorSpace_BT709: return AVCOL_SPC_BT709;
    case QVideoFrameFormat::ColorSpace_BT2020: return AVCOL_SPC_BT2020_NCL;
    default: return AVCOL_SPC_UNSPECIFIED;
    }
}

AVColorRange statedRange(QVideoFrameFormat::ColorRange range)
{
    // Limited video range is FFmpeg's MPEG range and full range its JPEG range.
    switch (range) {
    case QVideoFrameFormat::ColorRange_Video: return AVCOL_RANGE_MPEG;
    case QVideoFrameFormat::ColorRange_Full: return AVCOL_RANGE_JPEG;
    default: return AVCOL_RANGE_UNSPECIFIED;
    }
}

QImage convertedWithFfmpeg(QVideoFrame frame, BgraScaler& scaler)
{
    const QVideoFrameFormat::PixelFormat pixelFormat = frame.pixelFormat();
    const AVPixelFormat layout = ffmpegLayout(pixelFormat);
    // Null for a layout with no FFmpeg name or a frame that cannot be mapped, which sends
    // uprightImage to Qt's conversion.
    if (layout == AV_PIX_FMT_NONE || !frame.map(QVideoFrame::ReadOnly))
        return {};
    const int width = frame.width();
    const int height = frame.height();
    // Unused plane slots stay null with stride 0; no more than four planes are read.
    const uint8_t* planes[4] = {};
    int strides[4] = {};
    for (int plane = 0; plane < std::min(frame.planeCount(), 4); ++plane) {
        planes[plane] = frame.bits(plane);
        strides[plane] = frame.bytesPerLine(plane);
    }
    // YV12 stores V before U.
    if (pixelFormat == QVideoFrameFormat::Format_YV12) {
        std::swap(planes[1], planes[2]);
        std::swap(strides[1], strides[2]);
    }
    const QVideoFrameFormat format = frame.surfaceFormat();
    // The output keeps the frame's own size, and the scaler writes straight into this buffer at
    // its stride.
    QImage image(width, height, QImage::Format_ARGB32);
    const PlanarPicture picture{planes, strides, width, height, layout, statedColorSpace(format.colorSpace()),
                                statedRange(format.colorRange())};
    // A failed allocation or scale leaves a null image, again sending the caller to Qt's
    // conversion.
    if (image.isNull() || !scaler.scale(picture, image.bits(), static_cast<int>(image.bytesPerLine()), width, height))
        image = QImage();
    // Unmapped only after the scaler has read the planes, whose pointers hold only while the frame
    // is mapped.
    frame.unmap();
    return image;
}

} // namespace

// Tries libswscale first and falls back to toImage(); a frame that neither path converts yields a
// null image, which the worker records as a problem.
QImage uprightImage(const QVideoFrame& frame, BgraScaler& scaler)
{
    QImage image = convertedWithFfmpeg(frame, scaler);
    if (image.isNull())
        image = frame.toImage();
    if (image.isNull())
        return {};
    // Rotates by the frame's stated angle, then mirrors left to right when flagged; the final
    // conversion gives ARGB32 whichever path made the image.
    if (frame.rotationAngle() != QVideoFrame::Rotation0)
        image = image.transformed(QTransform().rotate(static_cast<int>(frame.rotationAngle())));
    if (frame.mirrored())
        image = image.mirrored(true, false);
    return image.convertToFormat(QImage::Format_ARGB32);
}

void QtFrameTap::Shared::convertWhileFramesWait()
{
    std::unique_lock lock(mutex);
    // Each arrival overwrote pending, so every pass converts only the newest frame.
    while (hasPending) {
        QVideoFrame frame = std::move(pending);
        // Reset explicitly so pending holds no frame while hasPending is false.
        pending = QVideoFrame();
        hasPending = false;
        // Unlocked for the conversion, so the sink can keep storing frames and readers keep
        // getting the previous image.
        lock.unlock();
        QImage image = uprightImage(frame, scaler);
        lock.lock();
        // A failed frame keeps the last good image and leaves the serial unchanged.
        if (!image.isNull()) {
            latest = std::move(image);
            serial.fetch_add(1);
        } else {
            // The message names the pixel format, so each unconvertible format reaches the
            // listener once, however many frames fail.
            const QString format = QVideoFrameFormat::pixelFormatToString(frame.pixelFormat());
            problems.push_back(QStringLiteral("frames in %1 could not be shown").arg(format));
            hasProblems = true;
        }
    }
    // Cleared under the lock that found nothing pending, so the sink's handler either leaves its
    // frame to this loop or starts a new task.
    converting = false;
    idle.notify_all();
}

QtFrameTap::QtFrameTap(QObject* parent) : QObject(parent), shared_(std::make_shared<Shared>())
{
    // Called on whichever thread the player delivers from; the frame only changes hands here.
    connect(&sink_, &QVideoSink::videoFrameChanged, this,
            [shared = shared_](const QVideoFrame& frame) {
                // Invalid frames are ignored, so the last picture stays.
                if (!frame.isValid())
                    return;
                std::lock_guard lock(shared->mutex);
                shared->pending = frame;
                shared->hasPending = true;
                if (shared->converting)
                    return;
                shared->converting = true;
                conversionPool().start([shared] { shared->convertWhileFramesWait(); });
            },
            Qt::DirectConnection);
}

QtFrameTap::~QtFrameTap()
{
    // Cuts the sink's signals to this tap before its members go; a conversion already running
    // holds its own reference to Shared.
    sink_.disconnect(this);
}

QImage QtFrameTap::latestFrame() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->latest;
}

std::uint64_t QtFrameTap::frameSerial() const
{
    // exchange clears the flag as it reads it, so each batch of messages is collected once even
    // when readers poll often.
    if (shared_->hasProblems.exchange(false)) {
        std::vector<QString> problems;
        {
            std::lock_guard lock(shared_->mutex);
            problems.swap(shared_->problems);
        }
        // Readers ask from inside paint events; the listener runs after them.
        auto* self = const_cast<QtFrameTap*>(this);
        // A zero-delay single shot tied to this tap runs on a later pass of its event loop and is
        // dropped if the tap is destroyed first.
        QTimer::singleShot(0, self, [self, problems] {
            for (const QString& problem : problems)
                self->reportProblem(problem);
        });
    }
    return shared_->serial.load();
}

void QtFrameTap::setProblemListener(ProblemListener listener)
{
    listener_ = std::move(listener);
}

void QtFrameTap::reportProblem(const QString& problem)
{
    // insert fails for a message already reported, so each distinct message is told once; with no
    // listener the message is dropped unrecorded.
    if (!listener_ || !reported_.insert(problem).second)
        return;
    listener_(problem);
}

// Puts a still picture in place of the video's frames and bumps the serial as a converted frame
// does; a null picture changes nothing.
void QtFrameTap::showStill(const QImage& picture)
{
    if (picture.isNull())
        return;
    // Converted before locking, so the worker and readers are not held up by it.
    QImage converted = picture.convertToFormat(QImage::Format_ARGB32);
    std::lock_guard lock(shared_->mutex);
    shared_->latest = std::move(converted);
    shared_->serial.fetch_add(1);
}

void QtFrameTap::waitForConversions() const
{
    std::unique_lock lock(shared_->mutex);
    // Returns once no conversion runs and no frame waits; if no frame ever arrived it returns at
    // once.
    shared_->idle.wait(lock, [this] { return !shared_->converting && !shared_->hasPending; });
}

} // namespace orvane
