#pragma once

#include <cstdint>

namespace orvane {

// Turns decoded frames with their own timestamps into a constant-rate sequence: output frame n shows
// the latest source frame that began at or before start + n / rate. Variable-rate phone and screen
// recordings thus keep their timing; frames are repeated or skipped, never counted.
class ConstantRateSampler {
public:
    ConstantRateSampler(double startSeconds, int framesPerSecond, std::int64_t frameCount);

    // How many further output frames fall before `sourceSeconds`: the start of the next source frame
    // (they show the frame held so far, or before the first source frame the first one), or the end
    // of the source (they show the last frame).
    std::int64_t takeFramesBefore(double sourceSeconds);

    std::int64_t nextIndex() const { return next_; }
    std::int64_t frameCount() const { return count_; }
    bool done() const { return next_ >= count_; }

private:
    double outputSeconds(std::int64_t index) const;

    double start_ = 0.0;
    int rate_ = 30;
    std::int64_t count_ = 0;
    std::int64_t next_ = 0;
};

} // namespace orvane
