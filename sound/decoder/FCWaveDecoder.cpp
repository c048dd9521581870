/*
 * Detects a sound file's format and builds the matching decoder, and holds what all decoders
 * share: the key descrambling, the three ways of opening, and the block pull through the rate
 * converter. Every kind of open ends in the subclass's openBytes with one byte span, which is
 * empty when mapping or bounds checking fails. Spans from open and openMappedEntry point into the
 * member mapping, which the next open replaces. decodeConverted calls the subclass's produce until
 * the converter holds a block or the source ends, then pulls one block.
 */
#include "sound/decoder/FCWaveDecoder.h"

#include "foundation/FCFileMapping.h"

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
#include <string_view>

namespace {

// Rotation of each word of a group of eight; the game's sound files are
// scrambled with the same table.
constexpr int rotations[8] = {7, 13, 3, 29, 17, 11, 23, 5};

// True only when the text after the last dot, lowered, equals extension. A dot before the last
// slash does not count, so "a.dir/file" gives false. Only the file name is lowered, so extension
// must be passed in lower case.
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

// The whole of a file, mapped; empty when it cannot be (an empty file among them).
FCWaveDecoder::Bytes mapWhole(FCFileMapping& mapping, const char* path) {
    mapping.openRead(path);
    const void* view = mapping.mapAll();
    if (!view)
        return {};
    return {static_cast<const std::uint8_t*>(view), std::size_t(mapping.fileSize())};
}

} // namespace

FCWaveDecoder::FCWaveDecoder() : mapping(std::make_unique<FCFileMapping>()) {}

FCWaveDecoder::~FCWaveDecoder() = default;

// The extension checks come first, so "v" and "ogg" files are typed without being mapped; any
// other file is mapped whole and judged by its content.
int FCWaveDecoder::detect(const char* fileName) {
    if (hasExtension(fileName, "v"))
        return V;
    if (hasExtension(fileName, "ogg"))
        return VORBIS;
    FCFileMapping file;
    Bytes bytes = mapWhole(file, fileName);
    return bytes.empty() ? cannotMap : detectBytes(fileName, bytes);
}

int FCWaveDecoder::detectBytes(const char* fileName, Bytes bytes) {
    if (hasExtension(fileName, "v"))
        return V;
    if (hasExtension(fileName, "ogg"))
        return VORBIS;
    if (bytes.empty())
        return cannotMap;
    if (startsWith(bytes, "RIFF")) {
        // Only the first 1,024 bytes go to the RIFF parser, so a format chunk that lies past them
        // gives unknownFormat.
        UxRiffWave wave(bytes.first(std::min<std::size_t>(bytes.size(), 1024)));
        if (!wave.hasFormat())
            return unknownFormat;
        if (wave.formatTag() == UxRiffWave::pcmTag)
            return PCM;
        return wave.formatTag() == UxRiffWave::imaAdpcmTag ? ADPCM : unknownFormat;
    }
    // This is checked before the ASF and OggS tags, so a file for which findFirstLayer3 returns an
    // offset of zero or more is typed MP3 whatever its first bytes are.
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
    // A zero key forces keyWords to 0, which makes descramble do nothing.
    keyWords = newKey ? newWords : 0;
}

void FCWaveDecoder::descramble(std::uint32_t* words, int count) const {
    if (key == 0 || keyWords <= 0 || keySwitch != 0)
        return;
    // Example: with keyWords 3 and count 10, only words 0 to 2 change, rotated by the first three
    // table entries; beyond eight words the table repeats.
    int n = std::min(count, keyWords);
    for (int i = 0; i < n; ++i)
        words[i] = key ^ std::rotl(words[i], rotations[i % 8]);
}

void FCWaveDecoder::open(const char* fileName, int argument) {
    // A file that cannot be mapped gives an empty span, and the subclass then opens empty.
    openBytes(mapWhole(*mapping, fileName), argument);
}

void FCWaveDecoder::openMemory(Bytes bytes, int argument) {
    // The caller's bytes replace the mapped file, so the old mapping is released first.
    mapping->close();
    openBytes(bytes, argument);
}

void FCWaveDecoder::openMappedEntry(const FCWaveArchiveEntry& entry, int argument) {
    Bytes container = mapWhole(*mapping, entry.container.c_str());
    Bytes region;
    // The test is written as size <= size - offset, so offset + size cannot wrap. Example: a
    // container of 100 bytes with offset 90 and size 20 fails, since 20 > 10, and the region stays
    // empty.
    if (entry.offset < container.size() && entry.size <= container.size() - entry.offset)
        region = container.subspan(entry.offset, entry.size);
    openBytes(region, argument);
}

void FCWaveDecoder::restartConversion(int rate) {
    converter.reset(rate);
    // Clearing sourceEnded lets decodeConverted call produce again after a rewind.
    sourceEnded = false;
}

bool FCWaveDecoder::decodeConverted(WaveBlock& block, int silenceThreshold) {
    // finish is called once, when produce first fails; after that, blocks are only drained from
    // what the converter still holds.
    while (converter.available() < std::size_t(WaveBlock::frames) && !sourceEnded) {
        if (!produce()) {
            sourceEnded = true;
            converter.finish();
        }
    }
    std::size_t frames = converter.pull(block.data.get(), WaveBlock::frames);
    if (frames == 0)
        return false;
    // A short last pull is zero-padded. Example: 500 frames fill 1,000 samples, and the rest of
    // the block is zeroed; the length is still a full block.
    std::fill(block.data.get() + frames * 2, block.data.get() + WaveBlock::samples, 0);
    block.length = WaveBlock::bytes;
    // A negative threshold clears the silent flag instead of testing the samples.
    if (silenceThreshold < 0)
        block.flags &= ~WaveBlock::silent;
    else
        block.markSilence(silenceThreshold);
    return true;
}
