/*
 * Turns benchmark metrics into titled, formatted rows for the details sheet. The recording variant
 * keeps the first four rows and replaces the throughput row with a measured figure, then adds the
 * processor name.
 */
#include "DetailRows.h"

namespace orvane {

std::array<DetailRow, 5> detailRows(const LocalBenchmarkMetrics& metrics)
{
    // asprintf formats in the C locale, so the decimal point is always a point.
    return {{
        {QStringLiteral("Cloud Data Uploaded"), QString::number(metrics.cloudBytesUploaded) + QStringLiteral(" Bytes")},
        {QStringLiteral("2-Hour Episode Transcription"),
         QString::asprintf("%.1f sec (%.1f\u00D7 real-time)", metrics.projected2HrAsrSeconds, metrics.asrRTFx)},
        {QStringLiteral("Multi-Cam Speaker Switching"), QString::asprintf("%.1f ms window", metrics.sortformerChunkMs)},
        {QStringLiteral("Studio Voice Cleanup"),
         QString::asprintf("+%.1f dB clarity (%.1f dB floor)", metrics.dfn3SnrGainDb, metrics.noiseFloorAfterDb)},
        {QStringLiteral("Vertical Export Throughput"), QString::asprintf("%.0f fps hardware", metrics.videoToolboxFps)},
    }};
}

std::vector<DetailRow> recordingDetailRows(const LocalBenchmarkMetrics& metrics, std::optional<double> measuredFps,
                                           const QString& processorName)
{
    const auto common = detailRows(metrics);
    // Dropping the last element removes the throughput row, which relies on it staying last of the
    // five.
    std::vector<DetailRow> rows(common.begin(), common.end() - 1);
    // %.0f rounds, so a measured 59.6 reads "60 fps measured"; with no measurement the value is a
    // plain phrase.
    rows.push_back({QStringLiteral("Vertical Export Throughput"),
                    measuredFps ? QString::asprintf("%.0f fps measured", *measuredFps)
                                : QStringLiteral("not measured yet")});
    rows.push_back({QStringLiteral("Processor"), processorName});
    return rows;
}

} // namespace orvane
