/*
 * Maps each stage's own 0..1 fraction into its slice of the whole run and prints the result under
 * one mutex. beginStage and finish print at once; update prints only when a second has passed
 * since the last line.
 */
#include "Progress.h"

#include <algorithm>

namespace orvane::tessaly {

namespace {
constexpr auto kEmitInterval = std::chrono::seconds(1);
}

void Progress::beginStage(const std::string& stage, double begin, double end)
{
    const std::lock_guard lock(mutex_);
    stage_ = stage;
    begin_ = begin;
    end_ = end;
    emitLocked(begin);
}

void Progress::update(double stageFraction)
{
    const std::lock_guard lock(mutex_);
    if (std::chrono::steady_clock::now() - lastEmit_ < kEmitInterval) return;
    // Example: a stage owning 0.2..0.6 that reports 0.5 prints 0.400.
    emitLocked(begin_ + (end_ - begin_) * std::clamp(stageFraction, 0.0, 1.0));
}

void Progress::finish()
{
    const std::lock_guard lock(mutex_);
    stage_ = "done";
    emitLocked(1.0);
}

void Progress::emitLocked(double overall)
{
    // Never run backwards, even when a stage's own estimate wobbles.
    lastOverall_ = std::max(lastOverall_, std::clamp(overall, 0.0, 1.0));
    lastEmit_ = std::chrono::steady_clock::now();
    if (!stream_) return;
    std::fprintf(stream_, "progress %.3f %s\n", lastOverall_, stage_.c_str());
    std::fflush(stream_);
}

} // namespace orvane::tessaly
