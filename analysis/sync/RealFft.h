#pragma once

#include <complex>
#include <cstddef>
#include <memory>

namespace orvane::tessaly {

// A real-to-complex transform of one size and its inverse, on buffers it owns (FFTW). Plans are
// made with FFTW_ESTIMATE, which is quick and leaves the buffers alone; FFTW's planner is not
// thread-safe, so transforms are made on one thread at a time.
class RealFft {
public:
    explicit RealFft(std::size_t size); // even
    ~RealFft();
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    std::size_t size() const { return size_; }
    std::size_t bins() const { return size_ / 2 + 1; }
    double* samples() { return samples_.get(); }
    std::complex<double>* spectrum() { return reinterpret_cast<std::complex<double>*>(spectrum_.get()); }

    void forward(); // samples -> spectrum
    void inverse(); // spectrum -> samples, scaled by size(); the spectrum is overwritten

private:
    struct FftwFree {
        void operator()(void* memory) const;
    };
    struct Plans;

    std::size_t size_ = 0;
    std::unique_ptr<double[], FftwFree> samples_;
    std::unique_ptr<double[][2], FftwFree> spectrum_;
    std::unique_ptr<Plans> plans_;
};

// The smallest power of two at or above `n`.
std::size_t powerOfTwoAtLeast(std::size_t n);

} // namespace orvane::tessaly
