// The IMA ADPCM predictor: each 4-bit code moves the predicted sample by a
// step from the standard table and adapts the step index.
#pragma once

#include <cstdint>

class UxImaAdpcm {
public:
    void reset(int sample = 0, int index = 0);
    std::int16_t decode(int nibble);
    std::int16_t sample() const { return std::int16_t(predictor); }

private:
    int predictor = 0;
    int stepIndex = 0;
};
