/*
 * Builds an export's receipt from the time since it began and the size of the file written.
 */
#include "ExportReceipt.h"

#include <algorithm>

namespace orvane {

ExportReceipt makeReceipt(const std::filesystem::path& output, double durationSeconds, double sourceFrames,
                          std::chrono::steady_clock::time_point began)
{
    ExportReceipt receipt;
    receipt.outputURL = output;
    receipt.durationSeconds = durationSeconds;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - began;
    // The floor keeps the frame-rate division finite when no time has elapsed.
    receipt.elapsedSeconds = std::max(elapsed.count(), 0.001);
    receipt.fpsAchieved = sourceFrames / receipt.elapsedSeconds;
    std::error_code error;
    // The error_code overload reports failure instead of throwing.
    const auto size = std::filesystem::file_size(output, error);
    receipt.bytesWritten = error ? 0 : static_cast<std::int64_t>(size);
    return receipt;
}

} // namespace orvane
