#include "FaceScan.h"

#include "ExitCodes.h"
#include "FfmpegError.h"
#include "FfmpegPtr.h"
#include "MediaInput.h"
#include "PictureDecoder.h"

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace orvane::tessaly {

namespace {

// Faces are looked for twice a second, on a grey picture this wide: a face of a tenth of a 1080p
// wide shot's height is still 27 pixels there, over the cascade's 20. The whole picture is
// searched every two seconds (someone who sits down is found within them); in between only
// around the faces already seen, at sizes near theirs, which costs a fraction of a full search.
constexpr double kDetectInterval = 0.5;
constexpr double kFullSearchInterval = 2.0;
constexpr double kNearbyFaces = 0.5;    // searched this many face sizes round a known face
constexpr double kNearbySizeRange = 1.2; // at sizes within this factor of it
constexpr int kDetectWidth = 480;
// Speech moves the mouth several times a second; twelve frame differences a second see it, and so
// do the fewer of a stream whose B frames are skipped (its P frames, often seven or eight).
constexpr double kMotionInterval = 1.0 / 12.0;
// A box not confirmed by a detection for this long is no longer measured.
constexpr double kBoxHoldSeconds = 1.5;
// While no face is known the whole picture is searched every 2 s too, but at every sample in the
// first seconds and in those after the last face was lost (the tracker bridges a miss this long).
constexpr double kLostFaceSeconds = 4.0;
// The cascade's settings (a step of 1.2 finds the same faces as 1.15 on the tuning episodes for
// three quarters of the time): window growth per scale, neighbours needed, face sizes looked for as
// fractions of the picture height (a wide shot of two to four people up to a close-up; the cascade
// boxes a face a little larger than it is, so a face a tenth of the height still gets found). The
// search of the whole picture, most of the cascade's cost, steps by 1.3: it finds the same faces
// on the tuning episodes in two thirds of the time, and the searches round them keep the 1.2.
constexpr double kScaleStep = 1.2;
constexpr double kFullSearchScaleStep = 1.3;
constexpr int kMinNeighbours = 3;
constexpr double kMinFace = 0.09;
constexpr double kMaxFace = 0.6;
constexpr int kCascadeWindow = 20; // the frontal cascade's own window, the smallest face it sees
// The grid of luma samples taken in the lower face (the mouth and jaw).
constexpr int kPatchColumns = 16;
constexpr int kPatchRows = 10;

const char* const kCascadeName = "haarcascades/haarcascade_frontalface_alt2.xml";

StudioError faceError(const std::string& message) { return {kErrorDomain, kExitAnalysis, message}; }

std::string findCascade()
{
    for (const char* root : {"/usr/share/opencv4", "/usr/local/share/opencv4"}) {
        const auto path = std::filesystem::path(root) / kCascadeName;
        std::error_code ignored;
        if (std::filesystem::exists(path, ignored)) return path.string();
    }
    return {};
}

// The picture as a player shows it: turned clockwise by a quarter turn this many times.
int quarterTurns(const AVStream& stream)
{
    const double clockwise = -displayRotation(stream);
    return static_cast<int>(((std::lround(clockwise / 90.0) % 4) + 4) % 4);
}

// A point of the displayed picture (fractions) in the decoded one.
std::array<double, 2> codedPoint(double u, double v, int turns)
{
    switch (turns) {
    case 1: return {v, 1.0 - u};
    case 2: return {1.0 - u, 1.0 - v};
    case 3: return {1.0 - v, u};
    default: return {u, v};
    }
}

// A face box being measured: where it is and the lower-face samples taken last.
struct MeasuredBox {
    FacePosition where;
    double confirmed = 0.0; // time of the detection that last saw it
    std::vector<int> patch;
    double patchTime = -1.0;
};

class FaceScanner {
public:
    FaceScanner(AVStream& stream, double startSeconds, cv::CascadeClassifier cascade)
        : stream_(stream), startSeconds_(startSeconds), cascade_(std::move(cascade)), turns_(quarterTurns(stream))
    {
        const bool sideways = turns_ % 2 == 1;
        displayWidth_ = sideways ? stream.codecpar->height : stream.codecpar->width;
        displayHeight_ = sideways ? stream.codecpar->width : stream.codecpar->height;
        observations_.hasPicture = true;
        observations_.aspect = displayHeight_ > 0 ? static_cast<double>(displayWidth_) / displayHeight_ : 16.0 / 9.0;
    }

    Status take(const AVFrame& frame)
    {
        const std::int64_t pts = frame.best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) return Done{};
        const double t = av_q2d(stream_.time_base) * static_cast<double>(pts) - startSeconds_;
        if (t >= nextDetect_) {
            if (const Status found = detect(frame, t); !found) return found;
            nextDetect_ = std::max(nextDetect_ + kDetectInterval, t + 0.5 * kDetectInterval);
        }
        if (t >= nextMotion_ && !boxes_.empty()) {
            if (const Status measured = measure(frame, t); !measured) return measured;
            nextMotion_ = std::max(nextMotion_ + kMotionInterval, t + 0.5 * kMotionInterval);
        }
        return Done{};
    }

    FaceObservations result() { return std::move(observations_); }

private:
    Status detect(const AVFrame& frame, double t);
    Status measure(const AVFrame& frame, double t);
    const std::uint8_t* luma(const AVFrame& frame, int& stride);

    AVStream& stream_;
    double startSeconds_ = 0.0;
    cv::CascadeClassifier cascade_;
    int turns_ = 0;
    int displayWidth_ = 0;
    int displayHeight_ = 0;
    double nextDetect_ = -1e9;
    double nextFullSearch_ = -1e9;
    double nextMotion_ = -1e9;
    double lastFaceSeen_ = 0.0; // the first seconds are searched as if a face was just lost
    ScalerPtr smallScaler_;
    ScalerPtr lumaScaler_;
    std::vector<std::uint8_t> small_;
    std::vector<std::uint8_t> fullLuma_;
    std::vector<MeasuredBox> boxes_;
    FaceObservations observations_;
};

Status FaceScanner::detect(const AVFrame& frame, double t)
{
    if (displayWidth_ <= 0 || displayHeight_ <= 0) return Done{};
    const bool fullSearch = t >= nextFullSearch_ || (boxes_.empty() && t - lastFaceSeen_ <= kLostFaceSeconds);
    if (!fullSearch && boxes_.empty()) return Done{};
    const double scale = std::min(1.0, static_cast<double>(kDetectWidth) / displayWidth_);
    const int codedWidth = std::max(1, static_cast<int>(std::lround(frame.width * scale)));
    const int codedHeight = std::max(1, static_cast<int>(std::lround(frame.height * scale)));
    smallScaler_.reset(sws_getCachedContext(smallScaler_.release(), frame.width, frame.height,
                                            static_cast<AVPixelFormat>(frame.format), codedWidth, codedHeight,
                                            AV_PIX_FMT_GRAY8, SWS_AREA, nullptr, nullptr, nullptr));
    if (!smallScaler_) return faceError("cannot scale the picture for face detection");
    small_.resize(static_cast<std::size_t>(codedWidth) * static_cast<std::size_t>(codedHeight));
    std::uint8_t* planes[4] = {small_.data(), nullptr, nullptr, nullptr};
    int strides[4] = {codedWidth, 0, 0, 0};
    sws_scale(smallScaler_.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);

    cv::Mat coded(codedHeight, codedWidth, CV_8UC1, small_.data());
    cv::Mat shown;
    if (turns_ == 1) cv::rotate(coded, shown, cv::ROTATE_90_CLOCKWISE);
    else if (turns_ == 2) cv::rotate(coded, shown, cv::ROTATE_180);
    else if (turns_ == 3) cv::rotate(coded, shown, cv::ROTATE_90_COUNTERCLOCKWISE);
    else shown = coded;

    std::vector<cv::Rect> found;
    const int smallest = std::max(kCascadeWindow, static_cast<int>(kMinFace * shown.rows));
    const int largest = std::max(smallest + 1, static_cast<int>(kMaxFace * shown.rows));
    if (fullSearch) {
        if (t >= nextFullSearch_) nextFullSearch_ = t + kFullSearchInterval - 0.5 * kDetectInterval;
        cascade_.detectMultiScale(shown, found, kFullSearchScaleStep, kMinNeighbours, 0, cv::Size(smallest, smallest), cv::Size(largest, largest));
    } else {
        for (const auto& box : boxes_) {
            const double side = box.where.size * shown.rows;
            const double reach = side * (0.5 + kNearbyFaces);
            const cv::Rect around = cv::Rect(static_cast<int>(box.where.x * shown.cols - reach), static_cast<int>(box.where.y * shown.rows - reach),
                                             static_cast<int>(2 * reach), static_cast<int>(2 * reach)) &
                cv::Rect(0, 0, shown.cols, shown.rows);
            const int low = std::max(kCascadeWindow, static_cast<int>(side / kNearbySizeRange));
            const int high = std::max(low + 1, static_cast<int>(side * kNearbySizeRange));
            if (around.width < low || around.height < low) continue;
            std::vector<cv::Rect> near;
            cascade_.detectMultiScale(shown(around), near, kScaleStep, kMinNeighbours, 0, cv::Size(low, low), cv::Size(high, high));
            for (auto r : near) {
                r.x += around.x;
                r.y += around.y;
                // Searches round two faces sitting close overlap: one face is found once.
                const bool seen = std::any_of(found.begin(), found.end(), [&](const cv::Rect& f) { return (f & r).area() > r.area() / 2; });
                if (!seen) found.push_back(r);
            }
        }
    }

    SampledFaces sampled{t, {}};
    for (const auto& r : found)
        sampled.faces.push_back({t, (r.x + 0.5 * r.width) / shown.cols, (r.y + 0.5 * r.height) / shown.rows,
                                 static_cast<double>(r.height) / shown.rows});
    observations_.frames.push_back(sampled);
    if (!found.empty()) lastFaceSeen_ = t;

    // The boxes measured from now on: each face seen now, keeping an earlier box (and its last
    // samples) where the face has hardly moved, and earlier boxes the detector just missed.
    std::vector<MeasuredBox> next;
    std::vector<bool> kept(boxes_.size(), false);
    for (const auto& face : sampled.faces) {
        MeasuredBox box{face, t, {}, -1.0};
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            const auto& old = boxes_[i].where;
            const double moved = faceDistance(old, face, observations_.aspect);
            if (!kept[i] && moved < 0.5 && std::abs(old.size - face.size) < 0.2 * face.size) {
                kept[i] = true;
                if (moved < 0.1) {
                    box = boxes_[i];
                    box.confirmed = t;
                }
                break;
            }
        }
        next.push_back(std::move(box));
    }
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (!kept[i] && t - boxes_[i].confirmed <= kBoxHoldSeconds) next.push_back(std::move(boxes_[i]));
    boxes_ = std::move(next);
    return Done{};
}

// The decoded frame's luma plane, or the frame turned grey when its format has none to read.
const std::uint8_t* FaceScanner::luma(const AVFrame& frame, int& stride)
{
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    if (format && (format->flags & AV_PIX_FMT_FLAG_RGB) == 0 && format->comp[0].plane == 0 &&
        format->comp[0].depth == 8 && format->comp[0].step == 1 && format->comp[0].offset == 0 && frame.data[0]) {
        stride = frame.linesize[0];
        return frame.data[0];
    }
    lumaScaler_.reset(sws_getCachedContext(lumaScaler_.release(), frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                           frame.width, frame.height, AV_PIX_FMT_GRAY8, SWS_POINT, nullptr, nullptr, nullptr));
    if (!lumaScaler_) return nullptr;
    fullLuma_.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    std::uint8_t* planes[4] = {fullLuma_.data(), nullptr, nullptr, nullptr};
    int strides[4] = {frame.width, 0, 0, 0};
    sws_scale(lumaScaler_.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    stride = frame.width;
    return fullLuma_.data();
}

Status FaceScanner::measure(const AVFrame& frame, double t)
{
    int stride = 0;
    const std::uint8_t* plane = luma(frame, stride);
    if (!plane) return faceError("cannot read the picture's brightness for face motion");
    const double aspect = observations_.aspect;
    for (auto& box : boxes_) {
        // The lower face: the middle half of the box's width, from just under the nose to the chin.
        const auto& f = box.where;
        const double halfWidth = 0.25 * f.size / aspect;
        const auto a = codedPoint(f.x - halfWidth, f.y + 0.12 * f.size, turns_);
        const auto b = codedPoint(f.x + halfWidth, f.y + 0.45 * f.size, turns_);
        const double left = std::clamp(std::min(a[0], b[0]), 0.0, 1.0) * (frame.width - 2);
        const double right = std::clamp(std::max(a[0], b[0]), 0.0, 1.0) * (frame.width - 2);
        const double top = std::clamp(std::min(a[1], b[1]), 0.0, 1.0) * (frame.height - 2);
        const double bottom = std::clamp(std::max(a[1], b[1]), 0.0, 1.0) * (frame.height - 2);
        if (right - left < 2.0 || bottom - top < 2.0) continue;
        std::vector<int> patch;
        patch.reserve(kPatchColumns * kPatchRows);
        for (int row = 0; row < kPatchRows; ++row) {
            const auto y = static_cast<std::ptrdiff_t>(top + (bottom - top) * (row + 0.5) / kPatchRows);
            for (int column = 0; column < kPatchColumns; ++column) {
                const auto x = static_cast<std::ptrdiff_t>(left + (right - left) * (column + 0.5) / kPatchColumns);
                const std::uint8_t* p = plane + y * stride + x;
                patch.push_back(p[0] + p[1] + p[stride] + p[stride + 1]);
            }
        }
        if (box.patchTime >= 0.0 && t - box.patchTime <= 3.0 * kMotionInterval && box.patch.size() == patch.size()) {
            double difference = 0.0;
            for (std::size_t i = 0; i < patch.size(); ++i) difference += std::abs(patch[i] - box.patch[i]);
            observations_.motion.push_back({{t, f.x, f.y, f.size}, difference / (4.0 * static_cast<double>(patch.size()))});
        }
        box.patch = std::move(patch);
        box.patchTime = t;
    }
    return Done{};
}

} // namespace

Result<FaceObservations> observeFaces(const std::string& videoPath, std::stop_token stop)
{
    // For measuring what the faces cost: the analysis as if the recording had no picture.
    if (const char* skip = std::getenv("TESSALY_SKIP_FACES"); skip && *skip) return FaceObservations{};
    AVFormatContext* raw = nullptr;
    int status = avformat_open_input(&raw, videoPath.c_str(), nullptr, nullptr);
    if (status < 0) return inputError("cannot open " + videoPath + ": " + ffmpegErrorText(status));
    InputFormatPtr format(raw);
    status = avformat_find_stream_info(format.get(), nullptr);
    if (status < 0) return inputError("cannot read " + videoPath + ": " + ffmpegErrorText(status));

    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0 || !codec || (format->streams[index]->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0)
        return FaceObservations{};
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (static_cast<int>(i) != index) format->streams[i]->discard = AVDISCARD_ALL;
    AVStream& stream = *format->streams[index];

    const std::string cascadePath = findCascade();
    cv::CascadeClassifier cascade;
    if (cascadePath.empty() || !cascade.load(cascadePath))
        return faceError(std::string("no face detector: OpenCV's ") + kCascadeName + " is not installed (package opencv-data)");
    // The pass runs on one thread beside recognition; OpenCV's own workers would only compete.
    cv::setNumThreads(1);

    auto decoder = PictureDecoder::open(stream);
    if (!decoder) return decoder.error();
    const double start = format->start_time == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(format->start_time) / AV_TIME_BASE;
    FaceScanner scanner(stream, start, std::move(cascade));
    PacketPtr packet = makePacket();
    if (!packet) return faceError("out of memory reading the picture");
    const auto take = [&](const AVFrame& frame) { return scanner.take(frame); };
    while (true) {
        if (stop.stop_requested()) return faceError("stopped: a later stage of the analysis failed");
        const int read = av_read_frame(format.get(), packet.get());
        // A file cut short or damaged further on keeps what was seen up to there.
        if (read < 0) break;
        if (packet->stream_index == index) {
            const Status sent = decoder->send(packet.get(), take);
            av_packet_unref(packet.get());
            if (!sent) return sent.error();
        } else {
            av_packet_unref(packet.get());
        }
    }
    if (const Status drained = decoder->send(nullptr, take); !drained) return drained.error();
    return scanner.result();
}

} // namespace orvane::tessaly
