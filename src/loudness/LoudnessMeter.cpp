#include "LoudnessMeter.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

extern "C" {
#include <libavutil/dict.h>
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
}

} // namespace orvane
