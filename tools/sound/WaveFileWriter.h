// Writes 44.1 kHz 16-bit stereo samples as a RIFF WAVE file, replacing the
// file as a whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool writeWaveFile(const std::string& path, const std::vector<std::int16_t>& samples);
