/*
 * Builds a whole RIFF WAVE image in memory, with a 44-byte header for 44.1 kHz 16-bit stereo PCM
 * followed by the samples, then hands it to replaceWholeFile in one call.
 */
#include "tools/sound/WaveFileWriter.h"

#include "platform/files/AtomicFile.h"

namespace {

// Appends little-endian, low byte first.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char(v >> (8 * i)));
}

void put16(std::string& out, std::uint16_t v) {
    out.push_back(char(v));
    out.push_back(char(v >> 8));
}

} // namespace

bool writeWaveFile(const std::string& path, const std::vector<std::int16_t>& samples) {
    std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    std::string file = "RIFF";
    // The RIFF size counts everything after this field: 36 header bytes plus the data.
    put32(file, 36 + dataBytes);
    file += "WAVEfmt ";
    put32(file, 16);
    put16(file, 1);
    put16(file, 2);
    put32(file, 44100);
    // Byte rate is 44100 frames × 4 bytes per frame = 176400.
    put32(file, 176400);
    put16(file, 4);
    put16(file, 16);
    file += "data";
    put32(file, dataBytes);
    // The samples are written as given, so they must already alternate left and right.
    for (std::int16_t s : samples)
        put16(file, std::uint16_t(s));
    return platform::replaceWholeFile(path, file);
}
