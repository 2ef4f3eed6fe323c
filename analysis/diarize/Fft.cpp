/*
 * In-place iterative radix-2 FFT: a bit-reversal permutation puts the input in butterfly order,
 * then passes with butterfly lengths 2, 4, … n combine halves using twiddle factors.
 */
#include "Fft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace orvane::tessaly {

void fft(std::vector<std::complex<float>>& data)
{
    const std::size_t n = data.size();
    // j holds i bit-reversed and is stepped by a reversed increment: clear the high set bits, then
    // set the first clear one. For n = 8, i = 1, 2, 3 give j = 4, 2, 6.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // Swapping only when i < j exchanges each pair once.
        if (i < j) std::swap(data[i], data[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        // The step is computed in double, but the twiddle is advanced by repeated float
        // multiplication, so rounding accumulates over length / 2 steps.
        const std::complex<float> step(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<float> twiddle(1.0f, 0.0f);
            for (std::size_t k = 0; k < length / 2; ++k) {
                const auto even = data[start + k];
                const auto odd = data[start + k + length / 2] * twiddle;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                twiddle *= step;
            }
        }
    }
}

} // namespace orvane::tessaly
