#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

namespace orvane::tessaly {

// Prints "progress <fraction> <stage>" lines on a stream: one when a stage begins and then at
// most one a second. Stages own a slice [begin, end) of the whole run. Safe to call from
// several threads.
class Progress {
public:
    explicit Progress(std::FILE* stream) : stream_(stream) {}

    void beginStage(const std::string& stage, double begin, double end);
    // fraction of the current stage, 0..1
    void update(double stageFraction);
    void finish();

private:
    void emitLocked(double overall);

    std::FILE* stream_ = nullptr;
    std::mutex mutex_;
    std::string stage_;
    double begin_ = 0.0;
    double end_ = 0.0;
    double lastOverall_ = 0.0;
    std::chrono::steady_clock::time_point lastEmit_{};
};

} // namespace orvane::tessaly
