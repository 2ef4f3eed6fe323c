/*
 * Builds one forward real-to-complex and one inverse complex-to-real FFTW plan on the object's own
 * buffers, so forward() and inverse() only run them; powerOfTwoAtLeast picks transform sizes.
 */
#include "RealFft.h"

#include <fftw3.h>

#include <new>

namespace orvane::tessaly {

struct RealFft::Plans {
    fftw_plan forward = nullptr;
    fftw_plan inverse = nullptr;
    ~Plans()
    {
        if (forward) fftw_destroy_plan(forward);
        if (inverse) fftw_destroy_plan(inverse);
    }
};

void RealFft::FftwFree::operator()(void* memory) const { fftw_free(memory); }

RealFft::RealFft(std::size_t size)
    : size_(size), samples_(fftw_alloc_real(size)), spectrum_(fftw_alloc_complex(size / 2 + 1)),
      plans_(std::make_unique<Plans>())
{
    // On a throw, the members already made are released, and Plans destroys only the plans it
    // holds.
    if (!samples_ || !spectrum_) throw std::bad_alloc();
    const int n = static_cast<int>(size);
    plans_->forward = fftw_plan_dft_r2c_1d(n, samples_.get(), spectrum_.get(), FFTW_ESTIMATE);
    plans_->inverse = fftw_plan_dft_c2r_1d(n, spectrum_.get(), samples_.get(), FFTW_ESTIMATE);
    if (!plans_->forward || !plans_->inverse) throw std::bad_alloc();
}

RealFft::~RealFft() = default;

void RealFft::forward() { fftw_execute(plans_->forward); }
void RealFft::inverse() { fftw_execute(plans_->inverse); }

// For example, 600 gives 1024 and 0 gives 1.
std::size_t powerOfTwoAtLeast(std::size_t n)
{
    std::size_t size = 1;
    while (size < n) size <<= 1;
    return size;
}

} // namespace orvane::tessaly
