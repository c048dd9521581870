// Helpers shared by the sound tests: fixture files, whole-stream decoding
// and simple signal measures.
#pragma once

#include "sound/decoder/FCWaveDecoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

std::string fixture(const std::string& name);
std::vector<std::uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
// A temporary folder for the test run, created on first use.
std::string scratch(const std::string& name);
// The class library's name (Windows style) of a file on the disk.
std::string enginePath(const std::string& posixPath);

// Every block of the decoder, concatenated (interleaved stereo samples).
std::vector<std::int16_t> decodeAll(FCWaveDecoder& decoder, int* blocks = nullptr);

// A RIFF WAVE file with PCM samples.
std::vector<std::uint8_t> makeWave(int channels, int rate, int bits,
                                   const std::vector<std::uint8_t>& data);
std::vector<std::uint8_t> littleEndian(const std::vector<std::int16_t>& samples);

// Sign changes of one side (0 left, 1 right) within the first `frames` frames.
int zeroCrossings(const std::vector<std::int16_t>& stereo, int side, std::size_t frames);

} // namespace soundtest
