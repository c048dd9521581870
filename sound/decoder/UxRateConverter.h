// Turns 16-bit frames of any rate and channel count into 44,100 Hz stereo.
// 44,100, 22,050 and 11,025 Hz are converted by repeating each frame 1, 2
// or 4 times, as the engine's data expects; any other rate goes through
// libsoxr, so that it plays at the right speed. Converted frames wait in a
// queue until a block is taken out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct soxr;

class UxRateConverter {
public:
    static constexpr int outputRate = 44100;
    // Rates a sound may have; beyond them a file is taken as broken (a rate
    // of 1 Hz would turn each source frame into 44,100).
    static constexpr int lowestRate = 1000;
    static constexpr int highestRate = 384000;

    UxRateConverter() = default;
    UxRateConverter(const UxRateConverter&) = delete;
    UxRateConverter& operator=(const UxRateConverter&) = delete;
    ~UxRateConverter();

    // Starts a new stream at the given rate; pending frames are dropped.
    // A rate outside lowestRate..highestRate leaves the converter unusable
    // (push ignores input).
    void reset(int rate);
    bool isValid() const { return repeat > 0 || resampler; }
    // Interleaved samples; only the first two channels are kept, mono goes to both sides.
    void push(const std::int16_t* samples, std::size_t frames, int channels);
    // The input has ended: whatever the resampler still holds is queued.
    void finish();
    std::size_t available() const { return (pending.size() - readPos) / 2; }
    // Copies up to `frames` stereo frames out; returns how many.
    std::size_t pull(std::int16_t* out, std::size_t frames);

private:
    void queue(const std::int16_t* stereo, std::size_t frames, int times);
    void resample(const std::int16_t* stereo, std::size_t frames);
    void release();

    int repeat = 0;
    soxr* resampler = nullptr;
    double ratio = 1.0;
    std::vector<std::int16_t> stereoScratch;
    std::vector<std::int16_t> resampled;
    std::vector<std::int16_t> pending;
    std::size_t readPos = 0;
};
