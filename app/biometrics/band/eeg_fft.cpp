/*
 * Computes the Fourier transform of one block in local arrays and returns the magnitudes of the
 * lower half of its bins. The constructor fills the twiddle tables, which later calls only read.
 */
#include "biometrics/band/eeg_fft.h"

#include <cmath>
#include <numbers>

namespace tarvex::biometrics
{

EegFft::EegFft()
{
    for (int j = 0; j < kBins; ++j) {
        const double angle = -2.0 * std::numbers::pi * j / kSize;
        m_cos[j] = std::cos(angle);
        m_sin[j] = std::sin(angle);
    }
}

std::array<double, EegFft::kBins> EegFft::magnitudes(const std::array<double, kSize>& values) const
{
    std::array<double, kSize> re = values;
    std::array<double, kSize> im {};
    // Bit-reverse permutation.
    for (int i = 1, j = 0; i < kSize; ++i) {
        // j counts with its bits reversed: i = 1, 2, 3 gives j = 128, 64, 192. The i < j test
        // keeps a pair from being swapped back.
        int bit = kSize >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    for (int size = 2; size <= kSize; size <<= 1) {
        const int half = size / 2;
        // Shorter stages stride through the 256-point table: at size 8 the step is 32, so l = 1
        // reads the entry for -45 degrees.
        const int step = kSize / size;
        for (int l = 0; l < half; ++l) {
            const double wr = m_cos[l * step];
            const double wi = m_sin[l * step];
            for (int i = l; i < kSize; i += size) {
                const int k = i + half;
                const double tr = wr * re[k] - wi * im[k];
                const double ti = wr * im[k] + wi * re[k];
                re[k] = re[i] - tr;
                im[k] = im[i] - ti;
                re[i] += tr;
                im[i] += ti;
            }
        }
    }
    // For real input the upper bins mirror the lower ones. Dividing by half the length makes a
    // sine of amplitude 1 centred on a bin read 1.
    std::array<double, kBins> out {};
    for (int k = 0; k < kBins; ++k) {
        out[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]) / 128.0;
    }
    return out;
}

} // namespace tarvex::biometrics
