/*
 * Implements the helpers shared by the sound tests: paths to fixture and scratch files, whole-file
 * reads and writes, decoding a stream into one vector, building PCM WAV files with a 44-byte
 * header, and counting zero crossings. The file helpers report no errors, and a file that cannot
 * be opened reads as empty.
 */
#include "tests/sound/SoundFixtures.h"

#include "platform/files/Path.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace soundtest {

std::string fixture(const std::string& name) {
    // LUMIVEX_TEST_DATA is a compile-time definition naming the root of the test data.
    return std::string(LUMIVEX_TEST_DATA) + "/sound/" + name;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string scratch(const std::string& name) {
    // Created once per process and named after the process id, so runs in parallel do not share
    // files.
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("lumivex-sound-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return (folder / name).string();
}

std::string enginePath(const std::string& posixPath) {
    return platform::toWindowsPath(posixPath);
}

std::vector<std::int16_t> decodeAll(FCWaveDecoder& decoder, int* blocks) {
    std::vector<std::int16_t> all;
    WaveBlock block;
    int count = 0;
    // Stops at the decoder's end or after 100,000 blocks, so a decoder that never ends cannot grow
    // the vector without limit.
    while (decoder.decode(block) && count < 100000) {
        all.insert(all.end(), block.data.get(), block.data.get() + WaveBlock::samples);
        ++count;
    }
    if (blocks)
        *blocks = count;
    return all;
}

namespace {

// Least significant byte first, as RIFF requires.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

} // namespace

std::vector<std::uint8_t> makeWave(int channels, int rate, int bits,
                                   const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F'};
    // The RIFF size counts everything after its own 8 bytes: "WAVE" (4), the fmt chunk (8 + 16)
    // and the data chunk header (8) make 36, plus the data.
    put32(out, std::uint32_t(36 + data.size()));
    for (char c : std::string("WAVEfmt "))
        out.push_back(std::uint8_t(c));
    put32(out, 16);
    // Format tag 1 is integer PCM.
    put16(out, 1);
    put16(out, std::uint16_t(channels));
    put32(out, std::uint32_t(rate));
    // Bytes per second; for example, 44,100 Hz stereo at 16 bits gives 176,400.
    put32(out, std::uint32_t(rate * channels * bits / 8));
    // Bytes per frame: 4 for 16-bit stereo.
    put16(out, std::uint16_t(channels * bits / 8));
    put16(out, std::uint16_t(bits));
    for (char c : std::string("data"))
        out.push_back(std::uint8_t(c));
    put32(out, std::uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<std::uint8_t> littleEndian(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    // The unsigned cast keeps the two's-complement bits, so -1 is written as FF FF.
    for (std::int16_t s : samples)
        put16(out, std::uint16_t(s));
    return out;
}

int zeroCrossings(const std::vector<std::int16_t>& stereo, int side, std::size_t frames) {
    int count = 0;
    // Samples are interleaved, so frame i of a side is at 2*i + side; the second bound stops at
    // the end of a shorter vector. Zero counts as positive.
    for (std::size_t i = 1; i < frames && 2 * i + side < stereo.size(); ++i) {
        bool before = stereo[2 * (i - 1) + side] >= 0;
        bool now = stereo[2 * i + side] >= 0;
        count += before != now;
    }
    return count;
}

} // namespace soundtest
