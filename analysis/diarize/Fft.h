#pragma once

#include <complex>
#include <vector>

namespace orvane::tessaly {

// In-place radix-2 FFT; the size must be a power of two.
void fft(std::vector<std::complex<float>>& data);

} // namespace orvane::tessaly
