#pragma once

#include "LocalBenchmarkMetrics.h"

#include <QString>

#include <array>

namespace orvane {

struct DetailRow {
    QString title;
    QString value;
};

// The five figures of the details sheet, titled and formatted for display.
std::array<DetailRow, 5> detailRows(const LocalBenchmarkMetrics& metrics);

} // namespace orvane
