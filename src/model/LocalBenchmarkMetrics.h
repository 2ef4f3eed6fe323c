/*
 * Holds local processing figures as a plain value that is compared member by member, and declares
 * a std::hash for it so it can key unordered containers.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace orvane {

// Local processing figures shown in the details views.
struct LocalBenchmarkMetrics {
    std::int64_t cloudBytesUploaded = 0;
    double asrRTFx = 0.0;
    double projected2HrAsrSeconds = 0.0;
    double sortformerChunkMs = 0.0;
    double dfn3SnrGainDb = 0.0;
    double noiseFloorAfterDb = 0.0;
    double videoToolboxFps = 0.0;
    std::string siliconLabel;

    bool operator==(const LocalBenchmarkMetrics&) const = default;
};

} // namespace orvane

// The hash has to agree with operator==, so values that compare equal need equal hashes.
template <>
struct std::hash<orvane::LocalBenchmarkMetrics> {
    std::size_t operator()(const orvane::LocalBenchmarkMetrics& metrics) const noexcept;
};
