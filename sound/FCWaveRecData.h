// One capture record of the wave device: a copy of one output buffer.
#pragma once

#include "sound/decoder/WaveBlock.h"

#include <cstdint>
#include <vector>

struct FCWaveRecData {
    std::vector<std::int16_t> samples = std::vector<std::int16_t>(WaveBlock::samples);
};
