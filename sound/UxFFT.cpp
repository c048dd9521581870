/*
 * Holds up to two channels of n samples as doubles and turns them into and out of a packed real
 * spectrum with a radix-2 FFT. load fills the arrays from interleaved 16-bit frames, forward and
 * inverse transform them in place, and store writes them back clamped to 16 bits. Arrays and
 * tables are built at first use and dropped again by setSize.
 */
#include "sound/UxFFT.h"

#include <algorithm>
#include <cmath>
#include <numbers>

UxFFT::UxFFT() {
    setSize(8192);
}

void UxFFT::setSize(int size) {
    n = size;
    // The arrays and tables follow at first use: 64 channels own a filter
    // each, and few of them ever use it.
    left.clear();
    right.clear();
    reversed.clear();
}

void UxFFT::makeArrays() {
    if (left.size() == std::size_t(n))
        return;
    left.assign(std::size_t(n), 0.0);
    right.assign(std::size_t(n), 0.0);
}

void UxFFT::buildTables() {
    work.resize(std::size_t(n));
    twiddles.resize(std::size_t(n / 2));
    for (int k = 0; k < n / 2; ++k)
        twiddles[std::size_t(k)] = std::polar(1.0, -2.0 * std::numbers::pi * k / n);
    reversed.resize(std::size_t(n));
    int bits = 0;
    // bits is the smallest count with 2^bits >= n, and each index maps to its bits reversed; for n
    // = 8, 1 (001) pairs with 4 (100).
    while ((1 << bits) < n)
        ++bits;
    for (int i = 0; i < n; ++i) {
        int r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1) << (bits - 1 - b);
        reversed[std::size_t(i)] = r;
    }
}

void UxFFT::load(const std::int16_t* samples, int sides, int count) {
    // Any value other than 2 is treated as mono.
    channels = sides == 2 ? 2 : 1;
    // A negative count loads n frames; when fewer frames are loaded, the rest stays zero.
    int frames = count < 0 ? n : std::min(count, n);
    makeArrays();
    std::fill(left.begin(), left.end(), 0.0);
    std::fill(right.begin(), right.end(), 0.0);
    for (int i = 0; i < frames; ++i) {
        left[std::size_t(i)] = samples[i * channels];
        if (channels == 2)
            right[std::size_t(i)] = samples[i * 2 + 1];
    }
}

// Works in place: bit-reversal order first, then butterflies of length 2, 4, up to n. Each stage
// uses every stride-th twiddle, so one table serves all stages. The inverse conjugates the
// twiddles and does not scale.
void UxFFT::fft(bool inverseDirection) {
    for (int i = 0; i < n; ++i)
        if (i < reversed[std::size_t(i)])
            std::swap(work[std::size_t(i)], work[std::size_t(reversed[std::size_t(i)])]);
    for (int length = 2; length <= n; length <<= 1) {
        int stride = n / length;
        for (int start = 0; start < n; start += length)
            for (int k = 0; k < length / 2; ++k) {
                std::complex<double> w = twiddles[std::size_t(k * stride)];
                if (inverseDirection)
                    w = std::conj(w);
                std::complex<double>& a = work[std::size_t(start + k)];
                std::complex<double>& b = work[std::size_t(start + k + length / 2)];
                std::complex<double> t = w * b;
                b = a - t;
                a += t;
            }
    }
}

void UxFFT::transform(std::vector<double>& side, bool toCoefficients) {
    // setSize clears reversed, so a size change rebuilds the tables here.
    if (reversed.size() != std::size_t(n))
        buildTables();
    const std::size_t half = std::size_t(n / 2);
    if (toCoefficients) {
        for (std::size_t j = 0; j < std::size_t(n); ++j)
            work[j] = side[j];
        fft(false);
        // Packed layout, for example with n = 8: side = [X0, X4, Re X1, -Im X1, Re X2, -Im X2, Re
        // X3, -Im X3]. Bins 0 and n/2 are real for real input.
        side[0] = work[0].real();
        side[1] = work[half].real();
        for (std::size_t k = 1; k < half; ++k) {
            side[2 * k] = work[k].real();
            side[2 * k + 1] = -work[k].imag();
        }
        return;
    }
    // Rebuild the conjugate-symmetric spectrum and transform back; the sum
    // is n times x, and the layout's inverse gives n/2 times x before 2/n.
    work[0] = side[0];
    work[half] = side[1];
    for (std::size_t k = 1; k < half; ++k) {
        work[k] = {side[2 * k], -side[2 * k + 1]};
        work[std::size_t(n) - k] = std::conj(work[k]);
    }
    fft(true);
    for (std::size_t j = 0; j < std::size_t(n); ++j)
        side[j] = work[j].real() / 2.0 * 2.0 / n;
}

void UxFFT::forward() {
    makeArrays();
    transform(left, true);
    if (channels != 2)
        return;
    transform(right, true);
    std::fill(left.begin() + n / 2, left.end(), 0.0);
    std::fill(right.begin() + n / 2, right.end(), 0.0);
}

void UxFFT::inverse() {
    makeArrays();
    transform(left, false);
    if (channels == 2)
        transform(right, false);
}

void UxFFT::store(std::int16_t* samples) const {
    // Values outside the 16-bit range saturate instead of wrapping.
    auto toSample = [](double v) { return std::int16_t(std::clamp(v, -32768.0, 32767.0)); };
    // Nothing was loaded yet: nothing to write.
    const int count = int(std::min(std::size_t(n), left.size()));
    for (int i = 0; i < count; ++i) {
        if (channels == 2) {
            samples[2 * i] = toSample(left[std::size_t(i)]);
            samples[2 * i + 1] = toSample(right[std::size_t(i)]);
        } else {
            samples[i] = toSample(left[std::size_t(i)]);
        }
    }
}
