#pragma once

#include "LocalBenchmarkMetrics.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace orvane {

struct DetailRow {
    QString title;
    QString value;
};

// The five figures of the details sheet, titled and formatted for display.
std::array<DetailRow, 5> detailRows(const LocalBenchmarkMetrics& metrics);

// The figures of an imported recording: the same first four, then the throughput this machine
// measured on its last export of a recording ("not measured yet" before one) and its processor.
std::vector<DetailRow> recordingDetailRows(const LocalBenchmarkMetrics& metrics, std::optional<double> measuredFps,
                                           const QString& processorName);

} // namespace orvane
