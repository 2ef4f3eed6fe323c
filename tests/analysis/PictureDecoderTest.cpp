#include "PictureDecoder.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace orvane::tessaly::test {
namespace {

using LumaByTime = std::map<std::int64_t, std::string>;

// Copies only `width` bytes of each row of plane 0 and drops the linesize padding, so two decodes
// with different padding still compare equal.
std::string luma(const AVFrame& frame)
{
    std::string bytes;
    for (int row = 0; row < frame.height; ++row)
        bytes.append(reinterpret_cast<const char*>(frame.data[0] + static_cast<std::ptrdiff_t>(row) * frame.linesize[0]),
                     static_cast<std::size_t>(frame.width));
    return bytes;
}

struct Opened {
    InputFormatPtr format;
    int index = -1;
};

Opened openVideo(const std::string& path)
{
    AVFormatContext* raw = nullptr;
    // On failure the returned Opened has a null format and index -1.
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return {};
    InputFormatPtr format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) return {};
    // The index is negative when the file has no video stream.
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    return {std::move(format), index};
}

// The P and I frames as the face pass sees them when nothing but the frames nothing refers to is
// skipped: what skipping more must leave unchanged.
LumaByTime referenceFrames(const std::string& path)
{
    Opened video = openVideo(path);
    const AVStream& stream = *video.format->streams[video.index];
    CodecContextPtr codec(avcodec_alloc_context3(avcodec_find_decoder(stream.codecpar->codec_id)));
    avcodec_parameters_to_context(codec.get(), stream.codecpar);
    codec->thread_count = 1;
    codec->skip_loop_filter = AVDISCARD_ALL;
    // AVDISCARD_NONREF drops only frames nothing refers to, so B frames used as references under
    // b-pyramid are still decoded here.
    codec->skip_frame = AVDISCARD_NONREF;
    codec->flags2 |= AV_CODEC_FLAG2_FAST;
    avcodec_open2(codec.get(), codec->codec, nullptr);
    LumaByTime frames;
    PacketPtr packet = makePacket();
    FramePtr frame = makeFrame();
    auto drain = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) >= 0) {
            // Frames are keyed by timestamp rather than output order, and B frames are left out
            // because the decoder under test may skip them.
            if (frame->pict_type != AV_PICTURE_TYPE_B) frames[frame->best_effort_timestamp] = luma(*frame);
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(video.format.get(), packet.get()) >= 0) {
        if (packet->stream_index == video.index) avcodec_send_packet(codec.get(), packet.get());
        av_packet_unref(packet.get());
        // Draining after every packet takes the decoded frames out as they become ready.
        drain();
    }
    // A null packet flushes the decoder; the frames it held back for reordering come out in this
    // last drain.
    avcodec_send_packet(codec.get(), nullptr);
    drain();
    return frames;
}

struct Case {
    const char* name;
    const char* x264;
    bool skipsB;
};

class PictureDecoding : public ::testing::TestWithParam<Case> {};

// B frames are skipped only where that changes no P or I frame: with one reference the encoder
// predicts P frames from P frames alone; with four it also predicts them from the B frames others
// refer to, and skipping those would smear every P frame after them.
TEST_P(PictureDecoding, SkipsBFramesOnlyWhereNoOtherFrameNeedsThem)
{
    ASSERT_TRUE(commandAvailable("ffmpeg"));
    const Case& c = GetParam();
    const std::string path = scratchDir(std::string("picture-decoder-") + c.name) + "/clip.mp4";
    ASSERT_EQ(shell("ffmpeg -v error -y -f lavfi -i testsrc2=size=320x240:rate=30:duration=5 -c:v libx264 -preset veryfast "
                    "-x264-params " + std::string(c.x264) + " -pix_fmt yuv420p " + quoted(path)),
              0);

    Opened video = openVideo(path);
    ASSERT_GE(video.index, 0);
    auto decoder = PictureDecoder::open(*video.format->streams[video.index]);
    ASSERT_TRUE(decoder) << decoder.error().message;
    LumaByTime seen;
    const auto take = [&](const AVFrame& frame) -> Status {
        if (frame.pict_type != AV_PICTURE_TYPE_B) seen[frame.best_effort_timestamp] = luma(frame);
        return Done{};
    };
    PacketPtr packet = makePacket();
    while (av_read_frame(video.format.get(), packet.get()) >= 0) {
        const bool ours = packet->stream_index == video.index;
        const Status sent = ours ? decoder->send(packet.get(), take) : Status(Done{});
        av_packet_unref(packet.get());
        ASSERT_TRUE(sent) << sent.error().message;
    }
    // Flushes PictureDecoder the same way, so its delayed frames also reach `take`.
    ASSERT_TRUE(decoder->send(nullptr, take));

    EXPECT_EQ(decoder->skipsBFrames(), c.skipsB);
    const LumaByTime reference = referenceFrames(path);
    ASSERT_GT(reference.size(), 30u);
    EXPECT_EQ(seen.size(), reference.size());
    int differing = 0;
    // Counts reference timestamps that are missing from `seen` or whose luma differs; extra frames
    // in `seen` are caught by the size check above.
    for (const auto& [time, picture] : reference) differing += seen.count(time) == 0 || seen.at(time) != picture;
    EXPECT_EQ(differing, 0);
}

// With ref=1 the decoder is expected to skip B frames; with ref=4 or no B frames it is not. Each
// case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Streams, PictureDecoding,
                         ::testing::Values(Case{"b_frames_for_b_frames_only", "bframes=3:b-pyramid=normal:ref=1", true},
                                           Case{"p_frames_predicted_from_b_frames", "bframes=3:b-pyramid=normal:ref=4", false},
                                           Case{"no_b_frames", "bframes=0", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane::tessaly::test
