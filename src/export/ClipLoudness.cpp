/*
 * Measures the loudness of sound that is already encoded. It decodes the packets again with a
 * decoder set up from the encoder's parameters and runs the decoded frames through a
 * loudness-measuring filter graph. The graph is built from the first decoded frame's format. Each
 * frame pushed into the graph is followed by pulling all of its output into LoudnessMeter, whose
 * reading is returned once decoder and graph are both flushed.
 */
#include "ClipLoudness.h"

#include "FfmpegError.h"
#include "FilterPipeline.h"
#include "LoudnessMeter.h"

#include <optional>

namespace orvane {

Result<LoudnessMeasurement> measureEncodedLoudness(const AVCodecContext& encoder, const std::vector<PacketPtr>& packets)
{
    const AVCodec* codec = avcodec_find_decoder(encoder.codec_id);
    // An unknown codec leaves the decoder null and ends in the decoder-not-found error below.
    CodecContextPtr decoder(codec != nullptr ? avcodec_alloc_context3(codec) : nullptr);
    CodecParametersPtr parameters(avcodec_parameters_alloc());
    if (!decoder || !parameters) {
        return ffmpegError(AVERROR_DECODER_NOT_FOUND, "Measuring the encoded sound");
    }
    // Copying through AVCodecParameters gives the decoder the encoder's sample rate, format,
    // channel layout and extra data.
    if (const int rc = avcodec_parameters_from_context(parameters.get(), &encoder); rc < 0) {
        return ffmpegError(rc, "Measuring the encoded sound");
    }
    if (const int rc = avcodec_parameters_to_context(decoder.get(), parameters.get()); rc < 0) {
        return ffmpegError(rc, "Measuring the encoded sound");
    }
    // Packets carry timestamps in the encoder's time base, so the decoder reads them in that base.
    decoder->pkt_timebase = encoder.time_base;
    if (const int rc = avcodec_open2(decoder.get(), codec, nullptr); rc < 0) {
        return ffmpegError(rc, "Opening the decoder to measure the encoded sound");
    }
    std::optional<FilterPipeline> meter;
    LoudnessMeter reading;
    // Pulls until the graph reports no more output for now, handing each measured frame to the
    // meter.
    const auto readMeter = [&]() -> Status {
        while (true) {
            auto measured = meter->pull();
            if (!measured) {
                return measured.error();
            }
            if (!measured.value()) {
                return Done{};
            }
            reading.observe(**measured);
        }
    };
    FramePtr frame = makeFrame();
    const auto measureDecoded = [&]() -> Status {
        while (true) {
            const int rc = avcodec_receive_frame(decoder.get(), frame.get());
            // EAGAIN means the decoder needs another packet, and EOF comes after the flush; both
            // end this round without error.
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
                return Done{};
            }
            if (rc < 0) {
                return ffmpegError(rc, "Decoding the encoded sound");
            }
            // Built lazily because the decoder's sample format and layout are only known for
            // certain once it has produced a frame.
            if (!meter) {
                const std::string sourceArgs = audioSourceArgs(AVRational{1, decoder->sample_rate}, decoder->sample_rate,
                                                               decoder->sample_fmt, decoder->ch_layout);
                auto made = FilterPipeline::create(AVMEDIA_TYPE_AUDIO, sourceArgs,
                                                   std::string("[in]") + kLoudnessMeterFilter + "[out]",
                                                   "Measuring the encoded sound");
                if (!made) {
                    return made.error();
                }
                meter.emplace(std::move(made.value()));
            }
            // The meter needs no times; the encoder's priming samples carry none that fit.
            frame->pts = AV_NOPTS_VALUE;
            if (auto pushed = meter->push(frame.get()); !pushed) {
                return pushed;
            }
            // Releases the frame's buffers so the same frame can receive the next decoded one.
            av_frame_unref(frame.get());
            if (auto read = readMeter(); !read) {
                return read;
            }
        }
    };
    for (const PacketPtr& packet : packets) {
        if (const int rc = avcodec_send_packet(decoder.get(), packet.get()); rc < 0) {
            return ffmpegError(rc, "Decoding the encoded sound");
        }
        if (auto decoded = measureDecoded(); !decoded) {
            return decoded.error();
        }
    }
    // A null packet puts the decoder into draining mode so its last frames come out below.
    avcodec_send_packet(decoder.get(), nullptr);
    if (auto decoded = measureDecoded(); !decoded) {
        return decoded.error();
    }
    if (meter) {
        // Pushing null flushes the graph so samples it still holds are measured too.
        if (auto flushed = meter->push(nullptr); !flushed) {
            return flushed.error();
        }
        if (auto read = readMeter(); !read) {
            return read.error();
        }
    }
    // When no frame was decoded, the meter is never built and the reading has observed nothing.
    return reading.result();
}

} // namespace orvane
