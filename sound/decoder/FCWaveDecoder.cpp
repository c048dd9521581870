#include "sound/decoder/FCWaveDecoder.h"

#include "sound/decoder/FCWaveDecoder_ADPCM.h"
#include "sound/decoder/FCWaveDecoder_MP3.h"
#include "sound/decoder/FCWaveDecoder_PCM.h"
#include "sound/decoder/FCWaveDecoder_V.h"
#include "sound/decoder/FCWaveDecoder_VORBIS.h"
#include "sound/decoder/FCWaveDecoder_WMA.h"
#include "sound/decoder/UxMpegFrame.h"
#include "sound/decoder/UxRiffWave.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Rotation of each word of a group of eight; the game's sound files are
// scrambled with the same table.
constexpr int rotations[8] = {7, 13, 3, 29, 17, 11, 23, 5};

bool hasExtension(const char* fileName, std::string_view extension) {
    std::string_view name(fileName);
    std::size_t dot = name.find_last_of('.');
    std::size_t slash = name.find_last_of("\\/");
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot))
        return false;
    std::string_view found = name.substr(dot + 1);
    return std::equal(found.begin(), found.end(), extension.begin(), extension.end(),
                      [](char a, char b) { return std::tolower((unsigned char)a) == b; });
}

bool startsWith(FCWaveDecoder::Bytes bytes, std::string_view tag) {
    return bytes.size() >= tag.size() && std::memcmp(bytes.data(), tag.data(), tag.size()) == 0;
}

// A read-only view of a whole file; empty when it cannot be mapped.
struct FileView {
    explicit FileView(const char* path) {
        int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat info {};
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            void* view = mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (view != MAP_FAILED) {
                address = view;
                size = std::size_t(info.st_size);
            }
        }
        ::close(fd);
    }
    void* address = nullptr;
    std::size_t size = 0;
};

} // namespace

FCWaveDecoder::~FCWaveDecoder() {
    closeMapping();
}

void FCWaveDecoder::closeMapping() {
    if (mapped)
        munmap(mapped, mappedSize);
    mapped = nullptr;
    mappedSize = 0;
}

int FCWaveDecoder::detect(const char* fileName) {
    if (hasExtension(fileName, "v"))
        return V;
    if (hasExtension(fileName, "ogg"))
        return VORBIS;
    FileView view(fileName);
    if (!view.address)
        return cannotMap;
    int type =
        detectBytes(fileName, Bytes(static_cast<const std::uint8_t*>(view.address), view.size));
    munmap(view.address, view.size);
    return type;
}

int FCWaveDecoder::detectBytes(const char* fileName, Bytes bytes) {
    if (hasExtension(fileName, "v"))
        return V;
    if (hasExtension(fileName, "ogg"))
        return VORBIS;
    if (bytes.empty())
        return cannotMap;
    if (startsWith(bytes, "RIFF")) {
        UxRiffWave wave(bytes.first(std::min<std::size_t>(bytes.size(), 1024)));
        if (!wave.hasFormat())
            return unknownFormat;
        if (wave.formatTag() == UxRiffWave::pcmTag)
            return PCM;
        return wave.formatTag() == UxRiffWave::imaAdpcmTag ? ADPCM : unknownFormat;
    }
    if (UxMpegFrame::findFirstLayer3(bytes) >= 0)
        return MP3;
    static constexpr std::uint8_t asfHeader[4] = {0x30, 0x26, 0xB2, 0x75};
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), asfHeader, 4) == 0)
        return WMA;
    if (startsWith(bytes, "OggS"))
        return VORBIS;
    return unknownFormat;
}

std::unique_ptr<FCWaveDecoder> FCWaveDecoder::create(int type) {
    switch (type) {
    case PCM:
        return std::make_unique<FCWaveDecoder_PCM>();
    case ADPCM:
        return std::make_unique<FCWaveDecoder_ADPCM>();
    case MP3:
        return std::make_unique<FCWaveDecoder_MP3>();
    case WMA:
        return std::make_unique<FCWaveDecoder_WMA>();
    case VORBIS:
        return std::make_unique<FCWaveDecoder_VORBIS>();
    case V:
        return std::make_unique<FCWaveDecoder_V>();
    default:
        return nullptr;
    }
}

void FCWaveDecoder::setKey(int newSwitch, std::uint32_t newKey, int newWords) {
    keySwitch = newSwitch;
    key = newKey;
    keyWords = newKey ? newWords : 0;
}

void FCWaveDecoder::descramble(std::uint32_t* words, int count) const {
    if (key == 0 || keyWords <= 0 || keySwitch != 0)
        return;
    int n = std::min(count, keyWords);
    for (int i = 0; i < n; ++i)
        words[i] = key ^ std::rotl(words[i], rotations[i % 8]);
}

void FCWaveDecoder::open(const char* fileName, int argument) {
    closeMapping();
    FileView view(fileName);
    mapped = view.address;
    mappedSize = view.size;
    openBytes(Bytes(static_cast<const std::uint8_t*>(mapped), mappedSize), argument);
}

void FCWaveDecoder::openMemory(Bytes bytes, int argument) {
    closeMapping();
    openBytes(bytes, argument);
}

void FCWaveDecoder::openMappedEntry(const FCWaveArchiveEntry& entry, int argument) {
    closeMapping();
    FileView view(entry.container.c_str());
    mapped = view.address;
    mappedSize = view.size;
    Bytes region;
    if (entry.offset < mappedSize && entry.size <= mappedSize - entry.offset)
        region = Bytes(static_cast<const std::uint8_t*>(mapped) + entry.offset, entry.size);
    openBytes(region, argument);
}

void FCWaveDecoder::restartConversion(int rate) {
    converter.reset(rate);
    sourceEnded = false;
}

bool FCWaveDecoder::decodeConverted(WaveBlock& block, int silenceThreshold) {
    while (converter.available() < std::size_t(WaveBlock::frames) && !sourceEnded) {
        if (!produce()) {
            sourceEnded = true;
            converter.finish();
        }
    }
    std::size_t frames = converter.pull(block.data.get(), WaveBlock::frames);
    if (frames == 0)
        return false;
    std::fill(block.data.get() + frames * 2, block.data.get() + WaveBlock::samples, 0);
    block.length = WaveBlock::bytes;
    if (silenceThreshold < 0)
        block.flags &= ~WaveBlock::silent;
    else
        block.markSilence(silenceThreshold);
    return true;
}
