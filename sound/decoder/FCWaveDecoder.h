// The base of the audio decoders: each turns one sound file into blocks of
// 2,048 frames of 16-bit stereo at 44,100 Hz, one block per `decode`, with
// rewind. Bad input never throws: it leaves the decoder empty, and the first
// `decode` then returns false.
#pragma once

#include "sound/decoder/FCWaveArchiveEntry.h"
#include "sound/decoder/UxRateConverter.h"
#include "sound/decoder/WaveBlock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class FCFileMapping;

class FCWaveDecoder {
public:
    using Bytes = std::span<const std::uint8_t>;

    enum Type { PCM = 0, ADPCM = 1, MP3 = 2, WMA = 3, VORBIS = 4, V = 5 };
    static constexpr int unknownFormat = -1;
    static constexpr int cannotMap = -2;

    FCWaveDecoder();
    FCWaveDecoder(const FCWaveDecoder&) = delete;
    FCWaveDecoder& operator=(const FCWaveDecoder&) = delete;
    virtual ~FCWaveDecoder();

    // The format of a file: a type code, `cannotMap` or `unknownFormat`.
    static int detect(const char* fileName);
    static int detectBytes(const char* fileName, Bytes head);
    // A decoder of the given type, or null for a code that names none.
    static std::unique_ptr<FCWaveDecoder> create(int type);

    void setKey(int keySwitch, std::uint32_t key, int keyWords);
    // The key descrambling: replaces the first min(count, key words) words
    // by key XOR (word rotated left); nothing without a key or with the switch set.
    void descramble(std::uint32_t* words, int count) const;

    void open(const char* fileName, int argument);
    // Only the decoders of the engine's block format and of Ogg Vorbis read
    // archive entries; the others ignore them.
    virtual void openEntry(const FCWaveArchiveEntry& entry, int argument) {}
    // Decodes from bytes the caller keeps alive while the decoder uses them.
    void openMemory(Bytes bytes, int argument);
    virtual void rewind() = 0;
    // Fills the next block; false at the end of the data.
    virtual bool decode(WaveBlock& block) = 0;
    virtual int typeCode() const = 0;
    virtual void startHook() {}
    virtual void stopHook() {}

protected:
    virtual void openBytes(Bytes bytes, int argument) = 0;
    void openMappedEntry(const FCWaveArchiveEntry& entry, int argument);

    // For decoders that produce audio at their source's rate: `produce` pushes
    // more source frames into `converter`, false once the source has ended.
    virtual bool produce() { return false; }
    void restartConversion(int rate);
    // Takes the next block out of `converter`, zero-padding a last partial
    // block; marks it silent within `silenceThreshold` (never when negative).
    bool decodeConverted(WaveBlock& block, int silenceThreshold);
    UxRateConverter converter;

private:
    int keySwitch = 0;
    std::uint32_t key = 0;
    int keyWords = 0;
    // The file being decoded; mapped whole, the address space is large enough.
    std::unique_ptr<FCFileMapping> mapping;
    bool sourceEnded = false;
};
