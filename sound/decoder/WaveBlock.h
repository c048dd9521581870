// One unit of decoded audio: 2,048 frames of 16-bit stereo at 44,100 Hz,
// interleaved, left first.
#pragma once

#include <cstdint>
#include <memory>

struct WaveBlock {
    static constexpr int frames = 2048;
    static constexpr int samples = frames * 2;
    static constexpr std::uint32_t bytes = samples * 2;
    static constexpr std::uint32_t silent = 0x1;

    std::unique_ptr<std::int16_t[]> data = std::make_unique<std::int16_t[]>(samples);
    std::uint32_t flags = silent;
    std::int32_t channel = -1;
    std::uint32_t capacity = bytes;
    std::uint32_t length = 0;

    bool isSilent() const { return flags & silent; }
    // Marks the block silent when every sample lies within -threshold..threshold.
    void markSilence(int threshold);
    void clear();
};
