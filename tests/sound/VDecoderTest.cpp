/*
 * Decodes hand-built block files with the V decoder and checks the interleaved stereo samples that
 * each block type yields. VFile builds a header and typed blocks, and monoPayload and littleEndian
 * supply the payload bytes. decodeV drains the decoder block by block into one buffer, which frame
 * indexes by block and frame. The tests cover full blocks of each type, a shortened last block,
 * counts and lengths that overrun the data, archive entries with rewind, and an Ogg stream played
 * as Vorbis.
 */
#include "sound/decoder/FCWaveDecoder.h"
#include "tests/sound/SoundFixtures.h"

#include <gtest/gtest.h>

using namespace soundtest;

namespace {

// A file of the engine's block format, built block by block.
struct VFile {
    // The first four bytes are filler. Bytes 4 and 5 hold the little-endian block count and bytes
    // 6 and 7 the length of the last block, and both start at zero.
    std::vector<std::uint8_t> bytes = {'x', 'x', 'x', 'x', 0, 0, 0, 0};
    // Appends a type byte and its payload, then bumps the count. The count therefore matches the
    // blocks added unless a test overwrites byte 4, as the overrun test does.
    void add(int type, const std::vector<std::uint8_t>& payload = {}) {
        bytes.push_back(std::uint8_t(type));
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        int count = bytes[4] | bytes[5] << 8;
        ++count;
        bytes[4] = std::uint8_t(count);
        bytes[5] = std::uint8_t(count >> 8);
    }
    // Adds the final block and records its length; the tests expect output past that length to be
    // zero.
    void last(int type, int length, const std::vector<std::uint8_t>& payload = {}) {
        add(type, payload);
        bytes[6] = std::uint8_t(length);
        bytes[7] = std::uint8_t(length >> 8);
    }
};

// Pads or cuts the samples to count with zeros, so monoPayload({-7, 9, 300}, 2048) yields 4096
// bytes.
std::vector<std::uint8_t> monoPayload(std::vector<std::int16_t> samples, std::size_t count) {
    samples.resize(count);
    return littleEndian(samples);
}

std::vector<std::int16_t> frame(const std::vector<std::int16_t>& stereo, std::size_t block,
                                std::size_t at) {
    // Output is interleaved left/right, so frame 2 of block 1 starts at index (frames + 2) * 2.
    std::size_t i = (block * WaveBlock::frames + at) * 2;
    return {stereo[i], stereo[i + 1]};
}

std::vector<std::int16_t> decodeV(const VFile& file, std::vector<bool>* silent = nullptr) {
    auto decoder = FCWaveDecoder::create(FCWaveDecoder::V);
    decoder->openMemory(file.bytes, 0);
    std::vector<std::int16_t> all;
    WaveBlock block;
    // Each decoded block adds exactly WaveBlock::samples values, so the output size counts blocks.
    while (decoder->decode(block)) {
        all.insert(all.end(), block.data.get(), block.data.get() + WaveBlock::samples);
        if (silent)
            silent->push_back(block.isSilent());
    }
    return all;
}

using Frame = std::vector<std::int16_t>;

} // namespace

TEST(WaveDecoderV, FullBlocksOfEachType) {
    VFile file;
    std::vector<std::int16_t> stereo(WaveBlock::samples);
    for (std::size_t i = 0; i < stereo.size(); ++i)
        stereo[i] = std::int16_t(i * 3 - 5000);
    // A full stereo block, expected back unchanged.
    file.add(2, littleEndian(stereo));
    file.add(6, monoPayload({-7, 9, 300}, 2048));
    file.add(4, monoPayload({100, 200, 50}, 1024));
    // 512 bytes hold 1024 four-bit codes; at 22,050 Hz the inserted means double them to a full
    // block.
    std::vector<std::uint8_t> adpcm(512, 0);
    adpcm[0] = 0x70; // codes 7 then 0: samples 11 and 13 from a fresh predictor
    file.add(1, adpcm);
    file.add(0);
    // 1024 bytes give 2048 codes, a full block at 44,100 Hz with nothing inserted.
    std::vector<std::uint8_t> adpcm44(1024, 0);
    adpcm44[0] = 0x70;
    file.add(7, adpcm44);
    file.add(5);
    file.last(0, 0);

    std::vector<bool> silent;
    std::vector<std::int16_t> out = decodeV(file, &silent);
    ASSERT_EQ(out.size(), 8u * WaveBlock::samples);
    // The empty type 0 blocks report silence, while the unknown type 5 block does not, although
    // its frames are zero.
    EXPECT_EQ(silent, (std::vector<bool>{false, false, false, false, true, false, false, true}));
    EXPECT_TRUE(std::equal(stereo.begin(), stereo.end(), out.begin()));
    EXPECT_EQ(frame(out, 1, 0), (Frame{-7, -7}));
    EXPECT_EQ(frame(out, 1, 2), (Frame{300, 300}));
    // 22,050 Hz mono: the first sample twice, then each midway point and sample.
    EXPECT_EQ(frame(out, 2, 0), (Frame{100, 100}));
    EXPECT_EQ(frame(out, 2, 1), (Frame{100, 100}));
    // (100 + 200) / 2 = 150, and the next midpoint is (200 + 50) / 2 = 125.
    EXPECT_EQ(frame(out, 2, 2), (Frame{150, 150}));
    EXPECT_EQ(frame(out, 2, 3), (Frame{200, 200}));
    EXPECT_EQ(frame(out, 2, 4), (Frame{125, 125}));
    EXPECT_EQ(frame(out, 2, 5), (Frame{50, 50}));
    // IMA ADPCM at 22,050 Hz, high nibble first, with the mean of each sample
    // and the one before inserted ahead of it.
    EXPECT_EQ(frame(out, 3, 0), (Frame{5, 5}));
    // The mean inserted before 11 is (0 + 11) / 2 = 5, truncated; the one before 13 is (11 + 13) /
    // 2 = 12.
    EXPECT_EQ(frame(out, 3, 1), (Frame{11, 11}));
    EXPECT_EQ(frame(out, 3, 2), (Frame{12, 12}));
    EXPECT_EQ(frame(out, 3, 3), (Frame{13, 13}));
    // The silent block reset the predictor: 44,100 Hz ADPCM starts afresh.
    EXPECT_EQ(frame(out, 5, 0), (Frame{11, 11}));
    EXPECT_EQ(frame(out, 5, 1), (Frame{13, 13}));
    // An unknown type plays as silence, not as whatever the block held.
    EXPECT_EQ(frame(out, 6, 0), (Frame{0, 0}));
}

// Each case is a file of one block, so that block is also the last and its length field cuts it
// short. The decoder still emits one whole block, zero after the listed frames.
TEST(WaveDecoderV, LastBlockTakesItsLength) {
    struct Case {
        int type;
        int length;
        std::vector<std::uint8_t> payload;
        std::vector<Frame> frames;
    } cases[] = {
        {6, 3, monoPayload({1, 2, 3}, 3), {{1, 1}, {2, 2}, {3, 3}, {0, 0}}},
        {2, 2, littleEndian({1, 2, 3, 4}), {{1, 2}, {3, 4}, {0, 0}}},
        {4, 2, monoPayload({10, 20}, 2), {{10, 10}, {10, 10}, {20, 20}, {20, 20}, {0, 0}}},
        {1, 2, {0x70}, {{5, 5}, {11, 11}, {12, 12}, {13, 13}, {0, 0}}},
        {7, 2, {0x70}, {{11, 11}, {13, 13}, {0, 0}}},
    };
    for (const Case& c : cases) {
        VFile file;
        file.last(c.type, c.length, c.payload);
        std::vector<std::int16_t> out = decodeV(file);
        ASSERT_EQ(out.size(), std::size_t(WaveBlock::samples)) << c.type;
        for (std::size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(frame(out, 0, i), c.frames[i]) << "type " << c.type << " frame " << i;
    }
}

// A last-block length of 0xFFFF over 100 bytes still gives one block. A count of 200 over two
// blocks gives two, with the second, short of a full payload, coming out as zeros. Three bytes,
// fewer than the header, give nothing.
TEST(WaveDecoderV, LengthsAndCountsBeyondTheFileAreSafe) {
    VFile tooLong;
    tooLong.last(2, 0xFFFF, std::vector<std::uint8_t>(100, 1));
    EXPECT_EQ(decodeV(tooLong).size(), std::size_t(WaveBlock::samples));

    VFile missing;
    missing.add(6, std::vector<std::uint8_t>(4096, 2));
    missing.add(6, std::vector<std::uint8_t>(10, 2));
    // Only the low byte of the count changes; the high byte stays zero.
    missing.bytes[4] = 200; // claims 200 blocks
    std::vector<std::int16_t> out = decodeV(missing);
    EXPECT_EQ(out.size(), 2u * WaveBlock::samples);
    EXPECT_EQ(frame(out, 1, 0), (Frame{0, 0}));

    EXPECT_TRUE(decodeV(VFile{{1, 2, 3}}).empty());
}

TEST(WaveDecoderV, RewindAndArchiveEntries) {
    VFile file;
    file.add(4, monoPayload({100, 200}, 1024));
    file.last(6, 1, monoPayload({42}, 1));
    std::vector<std::int16_t> direct = decodeV(file);

    // The file sits at offset 333 between runs of 0xEE filler.
    std::vector<std::uint8_t> container(333 + file.bytes.size() + 50, 0xEE);
    std::copy(file.bytes.begin(), file.bytes.end(), container.begin() + 333);
    std::string path = scratch("container.bin");
    writeFile(path, container);
    auto decoder = FCWaveDecoder::create(FCWaveDecoder::V);
    FCWaveArchiveEntry entry{enginePath(path), 333, std::uint32_t(file.bytes.size())};
    decoder->openEntry(entry, 0);
    EXPECT_EQ(decodeAll(*decoder), direct);
    // After a rewind the same entry decodes to the same samples again.
    decoder->rewind();
    EXPECT_EQ(decodeAll(*decoder), direct);

    // This size runs the entry past the end of the container, and then both the V and the PCM
    // decoder decode nothing.
    entry.size = std::uint32_t(container.size());
    decoder->openEntry(entry, 0);
    EXPECT_TRUE(decodeAll(*decoder).empty());

    auto pcm = FCWaveDecoder::create(FCWaveDecoder::PCM);
    pcm->openEntry(entry, 0);
    EXPECT_TRUE(decodeAll(*pcm).empty());
}

TEST(WaveDecoderV, OggStreamInsideIsVorbis) {
    std::vector<std::uint8_t> ogg = readFile(fixture("vorbis-44k-stereo.ogg"));
    auto vorbis = FCWaveDecoder::create(FCWaveDecoder::VORBIS);
    vorbis->openMemory(ogg, 0);
    auto v = FCWaveDecoder::create(FCWaveDecoder::V);
    v->setKey(0, 0x12345678, 1024); // an inner Vorbis stream is never descrambled
    v->openMemory(ogg, 0);
    std::vector<std::int16_t> expected = decodeAll(*vorbis);
    ASSERT_FALSE(expected.empty());
    // The V decoder yields the same samples as the Vorbis decoder on the same Ogg bytes.
    EXPECT_EQ(decodeAll(*v), expected);
}
