// The spectral filter of a wave channel: a real discrete Fourier transform
// of each side of a block, the upper half of the coefficients cleared, and
// the inverse transform, which removes the frequencies from a quarter of
// the sample rate upward.
//
// Coefficient layout for x of length n: a[0] = sum x[j], a[1] = sum
// x[j](-1)^j, and for 0 < k < n/2 a[2k] = sum x[j]cos(2 pi jk/n), a[2k+1] =
// sum x[j]sin(2 pi jk/n). `inverse` restores x from a.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

class UxFFT {
public:
    UxFFT();
    virtual ~UxFFT() = default;

    // n must be a power of two from 4 up.
    void setSize(int n);
    int size() const { return n; }
    // 16-bit samples: interleaved frames for 2 channels, consecutive samples
    // for 1. count -1 means `size`.
    void load(const std::int16_t* samples, int channels, int count = -1);
    // With 2 channels the upper half of both coefficient arrays is cleared.
    void forward();
    void inverse();
    // Writes back as 16-bit samples, truncated and clamped.
    void store(std::int16_t* samples) const;

    std::vector<double>& leftSide() { return left; }

private:
    void transform(std::vector<double>& side, bool toCoefficients);
    void fft(bool inverseDirection);
    void buildTables();
    void makeArrays();

    int n = 0;
    int channels = 1;
    std::vector<double> left;
    std::vector<double> right;
    std::vector<std::complex<double>> work;
    std::vector<std::complex<double>> twiddles;
    std::vector<int> reversed;
};
