#pragma once

#include "TightenedCut.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace orvane {

// What a finished vertical export reports.
struct ExportReceipt {
    std::filesystem::path outputURL;
    double durationSeconds = 0.0;
    // Wall-clock time of the whole export, at least 0.001 s.
    double elapsedSeconds = 0.001;
    // Frames of source material processed per second of wall-clock time.
    double fpsAchieved = 0.0;
    // Size of the written file; 0 when it cannot be read.
    std::int64_t bytesWritten = 0;
    // A tightened clip's pieces as cut, on the picture's frames; empty for a whole range.
    std::vector<SourceRange> keptPieces;
};

// The receipt of an export that began at `began` and processed `sourceFrames` frames of material.
ExportReceipt makeReceipt(const std::filesystem::path& output, double durationSeconds, double sourceFrames,
                          std::chrono::steady_clock::time_point began);

// Told the finished fraction (0 to 1) from the exporting thread; returning false cancels the export.
using ExportProgress = std::function<bool(double fraction)>;

} // namespace orvane
