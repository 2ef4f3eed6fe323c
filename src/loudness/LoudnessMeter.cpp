#include "LoudnessMeter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/samplefmt.h>
}

namespace orvane {
namespace {

std::optional<double> tagged(const AVFrame& frame, const char* key)
{
    const AVDictionaryEntry* entry = av_dict_get(frame.metadata, key, nullptr, 0);
    if (entry == nullptr || entry->value == nullptr) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(entry->value, &end);
    if (end == entry->value) {
        return std::nullopt;
    }
    return value;
}

// The length of the meter's gating block: a sound shorter than this has no integrated loudness.
constexpr double kGatingBlockSeconds = 0.4;

// The sum of the squares of the frame's samples, each as a fraction of full scale; none for a
// format the meter never hands on.
std::optional<double> sumOfSquares(const AVFrame& frame)
{
    const auto format = static_cast<AVSampleFormat>(frame.format);
    const int channels = frame.ch_layout.nb_channels;
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    const int planes = planar ? channels : 1;
    const int perPlane = planar ? frame.nb_samples : frame.nb_samples * channels;
    if (channels <= 0 || frame.nb_samples <= 0 || planes > AV_NUM_DATA_POINTERS) return std::nullopt;
    double sum = 0.0;
    for (int plane = 0; plane < planes; ++plane) {
        const std::uint8_t* data = frame.extended_data[plane];
        for (int i = 0; i < perPlane; ++i) {
            double value = 0.0;
            switch (av_get_packed_sample_fmt(format)) {
            case AV_SAMPLE_FMT_DBL: value = reinterpret_cast<const double*>(data)[i]; break;
            case AV_SAMPLE_FMT_FLT: value = reinterpret_cast<const float*>(data)[i]; break;
            case AV_SAMPLE_FMT_S16: value = reinterpret_cast<const std::int16_t*>(data)[i] / 32768.0; break;
            case AV_SAMPLE_FMT_S32: value = reinterpret_cast<const std::int32_t*>(data)[i] / 2147483648.0; break;
            default: return std::nullopt;
            }
            sum += value * value;
        }
    }
    return sum;
}

} // namespace

void LoudnessMeter::observe(const AVFrame& frame)
{
    if (const auto integrated = tagged(frame, "lavfi.r128.I")) {
        measured_.integratedLufs = *integrated;
    }
    // The true peak is tagged as a linear level; keep the highest seen.
    if (const auto peak = tagged(frame, "lavfi.r128.true_peak"); peak && *peak > 0.0) {
        measured_.truePeakDbtp = std::max(measured_.truePeakDbtp, 20.0 * std::log10(*peak));
    }
    // Only a sound shorter than one block is read by its level; past that the sum is not needed.
    if (frame.sample_rate > 0 && static_cast<double>(samples_) < kGatingBlockSeconds * frame.sample_rate) {
        if (const auto sum = sumOfSquares(frame)) {
            sumOfSquares_ += *sum;
            samples_ += frame.nb_samples;
            sampleRate_ = frame.sample_rate;
        }
    }
}

LoudnessMeasurement LoudnessMeter::result() const
{
    LoudnessMeasurement result = measured_;
    // The channels' mean squares added, as the integrated reading adds them; without the K-weighting,
    // which is near 0 dB over the voice's band (a 1 kHz tone reads the same either way).
    const bool shorterThanABlock = samples_ > 0 && static_cast<double>(samples_) < kGatingBlockSeconds * sampleRate_;
    if (isNearSilence(result) && shorterThanABlock && sumOfSquares_ > 0.0) {
        const double level = 10.0 * std::log10(sumOfSquares_ / static_cast<double>(samples_));
        if (level > kSilenceBelowLufs) result.integratedLufs = level;
    }
    return result;
}

} // namespace orvane
