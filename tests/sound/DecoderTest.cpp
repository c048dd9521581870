/*
 * Tests FCWaveDecoder: detecting a file's format from its bytes or its extension, and the decoders
 * created for each type code. Each decoder turns its input into WaveBlocks of 44.1 kHz stereo,
 * spreading other rates and mono to fit and padding the last block with zeros. Output is compared
 * against references worked out separately: sample data read straight from WAVE files, libmpg123
 * output and libvorbisfile output. The helpers repeated and expectBlocksOf reshape and compare
 * these. A decoder is created by type, opened from a file or from memory, and then decoded block
 * by block, and rewind restarts it. Truncated, corrupted and malformed inputs must decode to
 * nothing, or to no more than they hold.
 */
#include "sound/decoder/FCWaveDecoder.h"
#include "sound/decoder/UxRiffWave.h"
#include "tests/sound/SoundFixtures.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <mpg123.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

using namespace soundtest;

namespace {

// create can return an empty pointer; then open is skipped and the caller gets null.
std::unique_ptr<FCWaveDecoder> openFile(const std::string& path) {
    int type = FCWaveDecoder::detect(enginePath(path).c_str());
    auto decoder = FCWaveDecoder::create(type);
    if (decoder)
        decoder->open(enginePath(path).c_str(), 0);
    return decoder;
}

// Dereferences the result of create without a check, so `type` must be one create builds a decoder
// for.
std::vector<std::int16_t> openAndDecode(const std::vector<std::uint8_t>& bytes, int type) {
    auto decoder = FCWaveDecoder::create(type);
    decoder->openMemory(bytes, 0);
    return decodeAll(*decoder);
}

// Samples of a 16-bit WAVE file written by another program.
std::vector<std::int16_t> waveSamples(const std::string& path) {
    std::vector<std::uint8_t> bytes = readFile(path);
    UxRiffWave wave(bytes);
    std::vector<std::int16_t> samples(wave.data().size() / 2);
    std::memcpy(samples.data(), wave.data().data(), samples.size() * 2);
    return samples;
}

// What libmpg123 gives by itself for the file, as 16-bit stereo.
std::vector<std::int16_t> mpg123Reference(const std::string& path) {
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears every output format and then allows only 44.1 kHz stereo signed 16-bit, so the
    // reference is in the same shape as the decoder's blocks.
    mpg123_format_none(handle);
    mpg123_format(handle, 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    mpg123_open(handle, path.c_str());
    std::vector<std::int16_t> all;
    std::vector<std::int16_t> buffer(4608);
    std::size_t done = 0;
    int result;
    // `done` counts bytes, hence the halving. A final read that returns an end or error code
    // together with data still has its samples kept before the loop stops.
    while ((result = mpg123_read(handle, buffer.data(), buffer.size() * 2, &done)) == MPG123_OK ||
           result == MPG123_NEW_FORMAT || done > 0) {
        all.insert(all.end(), buffer.begin(), buffer.begin() + done / 2);
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
            break;
    }
    mpg123_delete(handle);
    return all;
}

// What libvorbisfile gives for the file, scaled and truncated as the engine does.
std::vector<std::int16_t> vorbisReference(const std::string& path, int* channels) {
    OggVorbis_File file;
    EXPECT_EQ(ov_fopen(path.c_str(), &file), 0);
    *channels = ov_info(&file, -1)->channels;
    std::vector<std::int16_t> all;
    float** pcm = nullptr;
    int section = 0;
    long frames;
    // ov_read_float gives floats per channel in the range -1 to 1. Each is scaled by 32767,
    // clamped, and truncated toward zero, so 0.5 becomes 16383.
    while ((frames = ov_read_float(&file, &pcm, 1024, &section)) > 0)
        for (long i = 0; i < frames; ++i)
            for (int c = 0; c < *channels; ++c)
                all.push_back(std::int16_t(std::clamp(pcm[c][i] * 32767.0f, -32768.0f, 32767.0f)));
    ov_clear(&file);
    return all;
}

// Each frame of `source` (`channels` wide) repeated `times`, as 44.1 kHz stereo.
std::vector<std::int16_t> repeated(const std::vector<std::int16_t>& source, int channels,
                                   int times) {
    std::vector<std::int16_t> out;
    // Takes the first and last channel of each frame, which for mono is the same sample twice, and
    // writes it `times` times. For example, 11,025 Hz needs 4 and 22,050 Hz needs 2. A partial
    // frame at the end is dropped.
    for (std::size_t i = 0; i + channels <= source.size(); i += channels)
        for (int r = 0; r < times; ++r) {
            out.push_back(source[i]);
            out.push_back(source[i + channels - 1]);
        }
    return out;
}

// `decoded` holds `expected` followed by zero padding to a whole block.
void expectBlocksOf(const std::vector<std::int16_t>& decoded,
                    const std::vector<std::int16_t>& expected, int tolerance = 0) {
    // The block count rounds up: 2 × 4096 + 10 expected samples means 3 blocks. The samples must
    // be within `tolerance`, and the padding must be exactly zero.
    std::size_t blocks = (expected.size() + WaveBlock::samples - 1) / WaveBlock::samples;
    ASSERT_EQ(decoded.size(), blocks * WaveBlock::samples);
    int worst = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        worst = std::max(worst, std::abs(decoded[i] - expected[i]));
    EXPECT_LE(worst, tolerance);
    EXPECT_TRUE(std::all_of(decoded.begin() + long(expected.size()), decoded.end(),
                            [](std::int16_t s) { return s == 0; }));
}

std::vector<std::uint8_t> asfHeader() {
    return {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA};
}

} // namespace

TEST(WaveDecoderDetect, RecognisesEachFormat) {
    std::vector<std::uint8_t> wave = makeWave(2, 44100, 16, std::vector<std::uint8_t>(64));
    std::vector<std::uint8_t> floatWave = wave;
    // Offset 20 of the header is the WAVE format tag; 3 is floating-point samples, which detect
    // does not accept.
    floatWave[20] = 3;
    // A 1,024-byte JUNK chunk (size bytes 0x00 0x04, little-endian) sits before the format chunk.
    // Detection still reports unknownFormat.
    std::vector<std::uint8_t> lateFormat = {'R', 'I', 'F', 'F', 0,   0,   0,    0,    'W', 'A',
                                            'V', 'E', 'J', 'U', 'N', 'K', 0x00, 0x04, 0,   0};
    lateFormat.resize(12 + 8 + 1024);
    std::vector<std::uint8_t> tail(wave.begin() + 12, wave.end());
    lateFormat.insert(lateFormat.end(), tail.begin(), tail.end());
    // MPEG audio headers: the second byte selects Layer III in the first and Layer II in the
    // second. Only Layer III is taken as MP3.
    std::vector<std::uint8_t> otherFrame = {0xFF, 0xFB, 0x50, 0xC4, 0, 0, 0, 0};
    std::vector<std::uint8_t> layer2 = {0xFF, 0xFD, 0x90, 0x44, 0, 0, 0, 0};
    std::vector<std::uint8_t> ogg = {'O', 'g', 'g', 'S', 0, 2};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int type;
    } cases[] = {
        {"a.wav", wave, FCWaveDecoder::PCM},
        {"float.wav", floatWave, FCWaveDecoder::unknownFormat},
        {"late.wav", lateFormat, FCWaveDecoder::unknownFormat},
        {"a.mp3", otherFrame, FCWaveDecoder::MP3},
        {"a.mp2", layer2, FCWaveDecoder::unknownFormat},
        {"a.wma", asfHeader(), FCWaveDecoder::WMA},
        {"stream", ogg, FCWaveDecoder::VORBIS},
        {"voice.V", {1, 2, 3, 4}, FCWaveDecoder::V},
        {"music.OGG", {1, 2, 3, 4}, FCWaveDecoder::VORBIS},
    };
    for (const Case& c : cases) {
        std::string path = scratch(c.name);
        writeFile(path, c.bytes);
        EXPECT_EQ(FCWaveDecoder::detect(enginePath(path).c_str()), c.type) << c.name;
    }
    EXPECT_EQ(FCWaveDecoder::detect(enginePath(scratch("missing.wav")).c_str()),
              FCWaveDecoder::cannotMap);
    // Only the last name's extension counts.
    std::vector<std::uint8_t> junk = {1, 2, 3, 4};
    // When the content says nothing, the extension decides, and case does not matter (.V, .OGG).
    // The dot in a directory name does not count.
    EXPECT_EQ(FCWaveDecoder::detectBytes("C:\\dir.v\\name", junk), FCWaveDecoder::unknownFormat);
    struct FixtureCase {
        const char* name;
        int type;
    } fixtures[] = {
        {"pcm-11k-u8-mono.wav", FCWaveDecoder::PCM},
        {"adpcm-22k-mono.wav", FCWaveDecoder::ADPCM},
        {"mp3-44k-stereo.mp3", FCWaveDecoder::MP3},
        {"mp3-id3.mp3", FCWaveDecoder::MP3},
        {"mp3-48k-stereo.mp3", FCWaveDecoder::MP3},
        {"vorbis-44k-stereo.ogg", FCWaveDecoder::VORBIS},
    };
    for (const FixtureCase& c : fixtures)
        EXPECT_EQ(FCWaveDecoder::detect(enginePath(fixture(c.name)).c_str()), c.type) << c.name;
}

TEST(WaveDecoderPCM, ElevenKilohertzMonoBytesBecomeFourFramesEach) {
    std::string path = fixture("pcm-11k-u8-mono.wav");
    std::vector<std::uint8_t> bytes = readFile(path);
    UxRiffWave wave(bytes);
    std::vector<std::int16_t> source;
    for (std::uint8_t b : wave.data())
        source.push_back(std::int16_t((b - 128) * 256));
    auto decoder = openFile(path);
    // 11,025 Hz mono: each frame is written 4 times on both sides.
    expectBlocksOf(decodeAll(*decoder), repeated(source, 1, 4));
}

TEST(WaveDecoderPCM, StereoAtFullRatePassesUnchangedAndMarksSilence) {
    std::vector<std::int16_t> source(WaveBlock::samples * 2 + 10);
    for (std::size_t i = WaveBlock::samples; i < source.size(); ++i)
        source[i] = std::int16_t(i * 37);
    for (std::size_t i = 0; i < WaveBlock::samples; ++i)
        source[i] = std::int16_t(int(i % 17) - 8);
    auto decoder = FCWaveDecoder::create(FCWaveDecoder::PCM);
    std::vector<std::uint8_t> file = makeWave(2, 44100, 16, littleEndian(source));
    decoder->openMemory(file, 0);
    WaveBlock block;
    ASSERT_TRUE(decoder->decode(block));
    // A block whose samples all lie within -8..8 is reported silent.
    EXPECT_TRUE(block.isSilent());
    ASSERT_TRUE(decoder->decode(block));
    EXPECT_FALSE(block.isSilent());
    decoder->rewind();
    expectBlocksOf(decodeAll(*decoder), source);
}

TEST(WaveDecoderPCM, OtherRatesAreResampledToPlayAtTheRightSpeed) {
    auto decoder = openFile(fixture("pcm-48k-s16-stereo.wav"));
    int blocks = 0;
    std::vector<std::int16_t> decoded = decodeAll(*decoder, &blocks);
    // 2,400 frames at 48 kHz become 2,205 at 44.1 kHz, which needs 2 blocks of 2,048. Over 2,000
    // frames a 1 kHz tone crosses zero about 2000 × 2000 / 44100 ≈ 90 times.
    EXPECT_EQ(blocks, 2); // 0.05 s is 2,205 frames
    // A 1 kHz tone crosses zero twice per millisecond.
    EXPECT_NEAR(zeroCrossings(decoded, 0, 2000), 2000 * 2000 / 44100, 2);
}

TEST(WaveDecoderPCM, MalformedFilesDecodeNothing) {
    std::vector<std::uint8_t> good = makeWave(2, 22050, 16, std::vector<std::uint8_t>(400, 1));
    auto withField = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bad = good;
        bad[at] = value;
        bad[at + 1] = 0;
        return bad;
    };
    // Each bad field writes its low byte and zeroes the next one. The offsets are those of the
    // 44-byte header: channels at 22, rate at 24, block alignment at 32, bits per sample at 34.
    std::vector<std::vector<std::uint8_t>> bad = {
        {},
        std::vector<std::uint8_t>(good.begin(), good.begin() + 30),
        withField(32, 0),  // block alignment 0
        withField(24, 0),  // rate 0
        withField(34, 12), // 12 bits per sample
        withField(22, 0),  // no channels
        withField(24, 1),  // 1 Hz: each frame would become 44,100
    };
    for (const auto& bytes : bad)
        EXPECT_TRUE(openAndDecode(bytes, FCWaveDecoder::PCM).empty());
    // A data chunk longer than the file keeps the bytes that exist.
    std::vector<std::uint8_t> longData = good;
    // Sets the data size to 65,535 while only 400 bytes follow.
    longData[40] = 0xFF;
    longData[41] = 0xFF;
    // 400 bytes are 100 frames at 22,050 Hz; doubled they become 200 frames, which is one padded
    // block.
    EXPECT_EQ(openAndDecode(longData, FCWaveDecoder::PCM).size(), std::size_t(WaveBlock::samples));
}

TEST(WaveDecoderADPCM, MatchesSoxMonoAndStereo) {
    struct Case {
        const char* file;
        const char* reference;
        int channels;
        int repeat;
    } cases[] = {{"adpcm-22k-mono.wav", "adpcm-22k-mono.ref.wav", 1, 2},
                 {"adpcm-44k-stereo.wav", "adpcm-44k-stereo.ref.wav", 2, 1}};
    for (const Case& c : cases) {
        std::vector<std::int16_t> expected =
            repeated(waveSamples(fixture(c.reference)), c.channels, c.repeat);
        auto decoder = openFile(fixture(c.file));
        std::vector<std::int16_t> decoded = decodeAll(*decoder);
        ASSERT_GE(decoded.size(), expected.size()) << c.file;
        // Decoded output is whole blocks and may be longer than the reference, so it is cut to the
        // reference length and compared exactly.
        decoded.resize(expected.size());
        EXPECT_EQ(decoded, expected) << c.file;
    }
}

TEST(WaveDecoderADPCM, TruncatedAndHostileBlocksAreSafe) {
    std::vector<std::uint8_t> file = readFile(fixture("adpcm-44k-stereo.wav"));
    // Nothing is expected of these truncated files' output; each case passes if decoding returns.
    for (std::size_t cut : {std::size_t(0), std::size_t(60), std::size_t(100), file.size() - 3}) {
        std::vector<std::uint8_t> part(file.begin(), file.begin() + long(cut));
        openAndDecode(part, FCWaveDecoder::ADPCM);
    }
    std::vector<std::uint8_t> hostile = file;
    for (std::size_t i = 60; i < hostile.size(); i += 7)
        hostile[i] = 0xFF; // step indexes far above 88
    // Even with corrupt step bytes, some output must still come out.
    EXPECT_FALSE(openAndDecode(hostile, FCWaveDecoder::ADPCM).empty());
}

TEST(WaveDecoderMP3, MatchesLibmpg123AndKeepsTheLastPartialBlock) {
    for (const char* name : {"mp3-44k-stereo.mp3", "mp3-id3.mp3"}) {
        std::vector<std::int16_t> expected = mpg123Reference(fixture(name));
        ASSERT_GT(expected.size(), 0u);
        // The reference must end part way through a block, so the decoder has to keep and pad the
        // last partial block.
        ASSERT_NE(expected.size() % WaveBlock::samples, 0u);
        auto decoder = openFile(fixture(name));
        expectBlocksOf(decodeAll(*decoder), expected);
    }
}

TEST(WaveDecoderMP3, MonoPlaysOnBothSidesAtTheRightSpeed) {
    auto decoder = openFile(fixture("mp3-44k-mono.mp3"));
    std::vector<std::int16_t> decoded = decodeAll(*decoder);
    ASSERT_GT(decoded.size(), 0u);
    // Mono must be written to both sides of every frame.
    for (std::size_t i = 0; i < decoded.size(); i += 2)
        ASSERT_EQ(decoded[i], decoded[i + 1]);
    // 0.3 s of a 440 Hz tone: 13,230 frames, 7 blocks.
    EXPECT_EQ(decoded.size(), 7u * WaveBlock::samples);
    // 11,025 frames is 0.25 s; a 440 Hz tone crosses zero 880 times a second, so about 220 times.
    EXPECT_NEAR(zeroCrossings(decoded, 0, 11025), 220, 3);
}

TEST(WaveDecoderMP3, FortyEightKilohertzIsResampled) {
    auto decoder = openFile(fixture("mp3-48k-stereo.mp3"));
    std::vector<std::int16_t> decoded = decodeAll(*decoder);
    EXPECT_EQ(decoded.size(), 7u * WaveBlock::samples);
    // 500 crossings in 0.25 s is 2,000 a second, so a 1 kHz tone must play at its own speed after
    // resampling.
    EXPECT_NEAR(zeroCrossings(decoded, 0, 11025), 500, 4);
}

TEST(WaveDecoderVorbis, MatchesLibvorbisfile) {
    int channels = 0;
    std::vector<std::int16_t> stereo = vorbisReference(fixture("vorbis-44k-stereo.ogg"), &channels);
    auto decoder = openFile(fixture("vorbis-44k-stereo.ogg"));
    WaveBlock block;
    ASSERT_TRUE(decoder->decode(block));
    EXPECT_FALSE(block.isSilent());
    decoder->rewind();
    expectBlocksOf(decodeAll(*decoder), stereo);

    std::vector<std::int16_t> mono = vorbisReference(fixture("vorbis-22k-mono.ogg"), &channels);
    ASSERT_EQ(channels, 1);
    decoder = openFile(fixture("vorbis-22k-mono.ogg"));
    expectBlocksOf(decodeAll(*decoder), repeated(mono, 1, 2));
}

TEST(WaveDecoderVorbis, KeyDescramblesTheStartOfTheStream) {
    std::vector<std::uint8_t> plain = readFile(fixture("vorbis-44k-stereo.ogg"));
    const std::uint32_t key = 0x5A17C3E9;
    // Scrambling is descrambling backwards; the rotation of each place in a
    // group of eight shows in what descrambling makes of the word 1.
    auto probe = FCWaveDecoder::create(FCWaveDecoder::VORBIS);
    // Descrambling the word 1 under the key is taken to give the key XOR a single bit. The
    // position of that bit, found below with countr_zero, is the rotation used at each place in a
    // group of eight.
    probe->setKey(0, key, 8);
    std::uint32_t ones[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    probe->descramble(ones, 8);
    std::vector<std::uint8_t> scrambled = plain;
    for (int i = 0; i < 1024; ++i) {
        std::uint32_t word = 0;
        std::memcpy(&word, plain.data() + 4 * i, 4);
        // Scrambling XORs each word with the key and rotates it right by its place's rotation,
        // undoing what descrambling does.
        word = std::rotr(word ^ key, std::countr_zero(ones[i % 8] ^ key));
        std::memcpy(scrambled.data() + 4 * i, &word, 4);
    }
    auto plainDecoder = FCWaveDecoder::create(FCWaveDecoder::VORBIS);
    plainDecoder->openMemory(plain, 0);
    auto keyed = FCWaveDecoder::create(FCWaveDecoder::VORBIS);
    // Keyed for the same 1,024 words the loop scrambled, the decoder must give exactly what the
    // plain stream gives.
    keyed->setKey(0, key, 1024);
    keyed->openMemory(scrambled, 0);
    EXPECT_EQ(decodeAll(*keyed), decodeAll(*plainDecoder));
    auto unkeyed = FCWaveDecoder::create(FCWaveDecoder::VORBIS);
    unkeyed->openMemory(scrambled, 0);
    // Without the key the scrambled stream decodes to nothing.
    EXPECT_TRUE(decodeAll(*unkeyed).empty());
}

TEST(WaveDecoderVorbis, DescrambleTouchesOnlyTheKeyWords) {
    auto decoder = FCWaveDecoder::create(FCWaveDecoder::VORBIS);
    std::uint32_t words[6] = {1, 2, 3, 4, 5, 6};
    decoder->descramble(words, 6);
    EXPECT_EQ(words[0], 1u);
    // With no key set, words pass unchanged. With a count of 4, only the first four words may
    // change, and the fifth and sixth must stay as they were.
    decoder->setKey(0, 0xFFFF0000, 4);
    decoder->descramble(words, 6);
    EXPECT_NE(words[3], 4u);
    EXPECT_EQ(words[4], 5u);
    EXPECT_EQ(words[5], 6u);
    std::uint32_t again[2] = {7, 8};
    // With 1 as the first argument of setKey, descramble leaves the word unchanged.
    decoder->setKey(1, 0xFFFF0000, 4);
    decoder->descramble(again, 2);
    EXPECT_EQ(again[0], 7u);
}

TEST(WaveDecoderVorbis, StateIsNotUsedAfterStopHook) {
    auto decoder = openFile(fixture("vorbis-44k-stereo.ogg"));
    WaveBlock block;
    ASSERT_TRUE(decoder->decode(block));
    // After stopHook, decoding must still return without failing until it stops, and rewind must
    // make decoding work again.
    decoder->stopHook();
    while (decoder->decode(block)) {
    }
    decoder->rewind();
    EXPECT_TRUE(decoder->decode(block));
}

namespace {

// The Ogg pages of a stream: offset and length of each.
std::vector<std::pair<std::size_t, std::size_t>> oggPages(const std::vector<std::uint8_t>& file) {
    std::vector<std::pair<std::size_t, std::size_t>> pages;
    // An Ogg page header is 27 bytes. Byte 26 holds the segment count, and the lacing bytes that
    // follow add up to the body length. Scanning stops when fewer than 27 bytes remain.
    for (std::size_t at = 0; at + 27 <= file.size();) {
        std::size_t segments = file[at + 26];
        std::size_t length = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            length += file[at + 27 + i];
        pages.emplace_back(at, length);
        at += length;
    }
    return pages;
}

// Writes the checksum of a page again after it was changed.
void resealPage(std::vector<std::uint8_t>& file, std::pair<std::size_t, std::size_t> page) {
    ogg_page view;
    view.header = file.data() + page.first;
    view.header_len = 27 + file[page.first + 26];
    view.body = view.header + view.header_len;
    view.body_len = long(page.second) - view.header_len;
    // libogg computes the CRC over the header and body and writes it back into the header bytes in
    // `file`.
    ogg_page_checksum_set(&view);
}

} // namespace

TEST(WaveDecoderVorbis, DamagedStreamsEndWithWhatTheyHold) {
    // Three pages: the two header pages, then one page of seven blocks' audio.
    std::vector<std::uint8_t> file = readFile(fixture("vorbis-44k-stereo.ogg"));
    auto pages = oggPages(file);
    // The whole stream decodes to 7 blocks.
    ASSERT_EQ(pages.size(), 3u);
    std::vector<std::int16_t> whole = openAndDecode(file, FCWaveDecoder::VORBIS);
    ASSERT_EQ(whole.size(), 7u * WaveBlock::samples);

    // Cut within the headers or within the audio page: nothing is complete.
    for (std::size_t cut : {std::size_t(10), std::size_t(200), pages[1].first + 100,
                            pages[2].first + pages[2].second / 2}) {
        // Cuts at 10 and 200 bytes, part way into the second header page, and half way through the
        // audio page.
        std::vector<std::uint8_t> part(file.begin(), file.begin() + long(cut));
        EXPECT_TRUE(openAndDecode(part, FCWaveDecoder::VORBIS).empty()) << cut;
    }
    // Bytes changed behind the checksums: the pages are refused.
    std::vector<std::uint8_t> noisy = file;
    // Every 97th byte from offset 3000 is flipped without resealing, so the page checksums no
    // longer match.
    for (std::size_t i = 3000; i < noisy.size(); i += 97)
        noisy[i] ^= 0x5A;
    EXPECT_TRUE(openAndDecode(noisy, FCWaveDecoder::VORBIS).empty());

    // A stream whose last page does not say it is the last ends with its
    // data (libvorbis then places the samples of the last packet otherwise;
    // the six blocks before them are as in the whole stream).
    std::vector<std::uint8_t> unmarked = file;
    // Byte 5 of an Ogg page holds the header type flags; clearing 0x4 removes the end-of-stream
    // mark.
    unmarked[pages[2].first + 5] &= ~0x4;
    resealPage(unmarked, pages[2]);
    std::vector<std::int16_t> decoded = openAndDecode(unmarked, FCWaveDecoder::VORBIS);
    const std::size_t sixBlocks = 6 * WaveBlock::samples;
    ASSERT_GE(decoded.size(), sixBlocks);
    EXPECT_LE(decoded.size(), whole.size() + WaveBlock::samples);
    EXPECT_TRUE(std::equal(decoded.begin(), decoded.begin() + long(sixBlocks), whole.begin()));

    // Audio packets damaged inside a sound page decode to no more than they held.
    std::vector<std::uint8_t> garbled = file;
    for (std::size_t i = pages[2].first + 40; i < garbled.size(); i += 13)
        garbled[i] ^= 0xA5;
    resealPage(garbled, pages[2]);
    // The page is resealed so it passes its checksum; the damaged audio may decode to less, never
    // more.
    EXPECT_LE(openAndDecode(garbled, FCWaveDecoder::VORBIS).size(), whole.size());
}

TEST(WaveDecoderWMA, AcceptsAndEndsAtOnce) {
    std::string path = scratch("clip.wma");
    writeFile(path, asfHeader());
    auto decoder = openFile(path);
    ASSERT_TRUE(decoder);
    // The ASF header is enough for a decoder of type WMA, but decoding gives no samples.
    EXPECT_EQ(decoder->typeCode(), FCWaveDecoder::WMA);
    EXPECT_TRUE(decodeAll(*decoder).empty());
}
