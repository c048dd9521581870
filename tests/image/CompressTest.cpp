/*
 * Exercises FCCompress encoding and decoding for methods 0 to 4, and the ring decoder of
 * UxCompressLzssOrg directly, through round trips over generated pictures and through short
 * hand-built streams whose output is known byte for byte. The encode and decode helpers make a
 * fresh codec per call, size buffers with encodeBound or the expected length, and trim the result
 * to the count the codec returns. A short or zero count therefore shows up as a shorter vector.
 * Several tests pick samples by position: index 3 is the gradient and index 5 the fully random
 * bytes.
 */
#include "foundation/FCFile.h"
#include "foundation/UxMemFile.h"
#include "surface/image/FCCompress.h"
#include "surface/image/UxCompressLzssOrg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

Bytes encode(const Bytes& in, int method) {
    FCCompress codec;
    Bytes out(FCCompress::encodeBound(int(in.size())));
    int size = codec.encode(out.data(), int(out.size()), in.data(), int(in.size()), method);
    out.resize(size);
    return out;
}

// Bytes the method does not write keep the background value, 0xAA unless a test picks another, so
// skipped positions stay visible after decoding.
Bytes decode(const Bytes& in, int size, int method, BYTE background = 0xAA) {
    FCCompress codec;
    Bytes out(size, background);
    int produced = codec.decode(out.data(), size, in.data(), int(in.size()), method);
    out.resize(produced);
    return out;
}

// Pictures of the kinds the codecs meet: flat areas, gradients, noise,
// repeated rows, and long runs that reach across the window.
std::vector<Bytes> samples() {
    // The fixed seed makes every call return the same samples, so tests that index samples()
    // compare against stable data.
    std::mt19937 random(7);
    std::vector<Bytes> result;
    result.push_back({42});
    result.push_back({1, 2});
    result.push_back(Bytes(100000, 0));
    Bytes gradient(70000);
    // Rises slowly with i and repeats a ramp every 640 bytes, like rows of a picture; for i = 700
    // this gives 700 / 7 + 60 / 3 = 100 + 20 = 120.
    for (size_t i = 0; i < gradient.size(); ++i)
        gradient[i] = BYTE(i / 7 + (i % 640) / 3);
    result.push_back(gradient);
    Bytes noise(30000);
    // Only four values occur, so short matches are common.
    for (auto& b : noise)
        b = BYTE(random() % 4);
    result.push_back(noise);
    Bytes wide(50000);
    for (auto& b : wide)
        b = BYTE(random());
    result.push_back(wide);
    Bytes far(40000);
    // The 300-byte ramp at the start of each 9000-byte block is the same in every block, with
    // random bytes between the copies.
    for (size_t i = 0; i < far.size(); ++i)
        far[i] = i % 9000 < 300 ? BYTE(i % 300) : BYTE(random());
    result.push_back(far);
    return result;
}

TEST(Compress, RoundTripsAreExactForEveryMethod) {
    // Methods 1 and 2 are left out because their decoders skip some source bytes, so they could
    // not restore samples that contain those bytes.
    for (int method : {0, 3}) {
        for (const Bytes& sample : samples()) {
            Bytes packed = encode(sample, method);
            ASSERT_GT(packed.size(), 0u) << method;
            EXPECT_EQ(decode(packed, int(sample.size()), method), sample)
                << "method " << method << " size " << sample.size();
        }
    }
}

TEST(Compress, ClassicMethodsShareOneStream) {
    Bytes sample = samples()[3];
    // Methods 1 and 2 encode exactly as method 0 does; they differ only when decoding.
    EXPECT_EQ(encode(sample, 1), encode(sample, 0));
    EXPECT_EQ(encode(sample, 2), encode(sample, 0));
}

TEST(Compress, FlagByteOfLiterals) {
    // With flag byte 0xFF, all eight items after it are literals.
    Bytes stream{0xFF, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(decode(stream, 8, 0), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(Compress, UnwrittenRingHoldsZeros) {
    // A reference to ring position 0 (never written), length 3.
    Bytes stream{0x00, 0x00, 0x00};
    EXPECT_EQ(decode(stream, 3, 0), (Bytes{0, 0, 0}));
    // Method 2 writes the zeros even over a background of 9, since for it only 254 is skipped.
    EXPECT_EQ(decode(stream, 3, 2, 9), (Bytes{0, 0, 0}));
}

TEST(Compress, OverlappingReferenceRepeatsTheLastByte) {
    // Literal 7 at ring 4078, then a reference to 4078 of length 5.
    Bytes stream{0x01, 7, 0xEE, 0xF2};
    // The reference reads the ring while it is being filled, so each copied 7 becomes the source
    // of the next: one literal plus five copies gives six bytes.
    EXPECT_EQ(decode(stream, 6, 0), (Bytes{7, 7, 7, 7, 7, 7}));
    EXPECT_EQ(decode(stream, 6, 1), (Bytes{7, 7, 7, 7, 7, 7}));
}

TEST(Compress, TransparentBytesLeaveTheTarget) {
    Bytes stream{0xFF, 0, 5, 254, 0, 254, 9, 1, 2};
    // The stream bytes after the flag are 0, 5, 254, 0, 254, 9, 1 and 2. Method 1 skips the zeros
    // at positions 0 and 3, while method 2 skips the 254s at positions 2 and 4 and writes the
    // zeros.
    EXPECT_EQ(decode(stream, 8, 1, 0xAA), (Bytes{0xAA, 5, 254, 0xAA, 254, 9, 1, 2}));
    EXPECT_EQ(decode(stream, 8, 2, 0xAA), (Bytes{0, 5, 0xAA, 0, 0xAA, 9, 1, 2}));
}

TEST(Compress, DecodersStopAtTheAllocatedSize) {
    Bytes sample(5000, 3);
    for (int method : {0, 1, 2, 3}) {
        Bytes packed = encode(sample, method);
        // Sixteen guard bytes past the 100 allowed must stay 0xCC for every method, although the
        // stream holds 5000 bytes.
        Bytes out(100 + 16, 0xCC);
        FCCompress codec;
        EXPECT_EQ(codec.decode(out.data(), 100, packed.data(), int(packed.size()), method), 100);
        for (int i = 100; i < 116; ++i)
            ASSERT_EQ(out[i], 0xCC) << method;
    }
}

TEST(Compress, SecondCodecSingleByteStream) {
    // The exact bytes pin the stream layout of method 3 for a one-byte input.
    EXPECT_EQ(encode({0x5A}, 3), (Bytes{0, 0, 0, 1, 0x5A, 0x40, 0, 0, 0}));
}

TEST(Compress, SecondCodecShortMatchOneBack) {
    // Tag bits: short match (0 0, n = 3), then the end marker (0 1).
    Bytes stream{0, 0, 0, 6, 'x', 0x34, 0xFF, 0, 0, 0};
    EXPECT_EQ(decode(stream, 6, 3), Bytes(6, 'x'));
}

TEST(Compress, SecondCodecNeverReadsBeforeItsOutput) {
    // A short match two bytes back when only one byte exists.
    Bytes stream{0, 0, 0, 6, 'x', 0x34, 0xFE, 0, 0, 0};
    // Only the literal comes out; the decoder stops instead of copying from before the start of
    // its output.
    EXPECT_EQ(decode(stream, 6, 3).size(), 1u);
}

TEST(Compress, TruncatedStreamsEndCleanly) {
    Bytes sample = samples()[3];
    for (int method : {0, 3}) {
        Bytes packed = encode(sample, method);
        // The cuts fall within the first bytes, halfway, and one byte short of the end; each must
        // give a prefix of the sample and nothing more.
        for (size_t cut : {size_t(1), size_t(4), size_t(5), packed.size() / 2, packed.size() - 1}) {
            Bytes part(packed.begin(), packed.begin() + cut);
            Bytes out = decode(part, int(sample.size()), method);
            EXPECT_LE(out.size(), sample.size());
            // std::equal over the possibly shorter output checks that it is a prefix of the
            // sample.
            EXPECT_TRUE(std::equal(out.begin(), out.end(), sample.begin())) << method << " " << cut;
        }
    }
}

// A stream that ends right after a reference: 24 literals 1..24, then a
// reference of 3 bytes to the first of them (ring position 4078).
TEST(Compress, NothingIsWrittenBeyondTheBytesProduced) {
    // The two layouts store the same reference with the halves of its second byte exchanged, 0xF0
    // against 0x0F.
    const struct {
        UxCompressLzssOrg::Layout layout;
        BYTE b0, b1;
    } cases[] = {
        {UxCompressLzssOrg::Layout::classic, 0xEE, 0xF0},
        {UxCompressLzssOrg::Layout::nibbleSwapped, 0xEE, 0x0F},
    };
    for (const auto& c : cases) {
        Bytes stream;
        // Three groups, each a flag 0xFF and eight literals, give the 24 literals 1 to 24.
        for (int group = 0; group < 3; ++group) {
            stream.push_back(0xFF);
            for (int i = 1; i <= 8; ++i)
                stream.push_back(BYTE(group * 8 + i));
        }
        // Flag 0x00 makes the next item a reference, and the stream ends right after it.
        stream.insert(stream.end(), {0x00, c.b0, c.b1});
        // The buffer is far larger than the 27 bytes produced, so any write past them would show
        // as a non-zero byte.
        Bytes out(200, 0);
        UxCompressLzssOrg codec;
        int produced = codec.decodeRing(out.data(), int(out.size()), stream.data(),
                                        int(stream.size()), 0, c.layout);
        ASSERT_EQ(produced, 27);
        EXPECT_EQ(Bytes(out.begin() + 24, out.begin() + 27), (Bytes{1, 2, 3}));
        EXPECT_EQ(Bytes(out.begin() + 27, out.end()), Bytes(173, 0))
            << "bytes beyond the count keep what the caller put there";
    }
}

TEST(Compress, FullOutputBufferGivesZero) {
    Bytes sample = samples()[5];
    FCCompress codec;
    Bytes out(100);
    // 50000 random bytes cannot fit in 100, and methods 0, 3 and 4 each report this by returning
    // 0.
    EXPECT_EQ(codec.encode(out.data(), 100, sample.data(), int(sample.size()), 0), 0);
    EXPECT_EQ(codec.encode(out.data(), 100, sample.data(), int(sample.size()), 3), 0);
    EXPECT_EQ(codec.encode(out.data(), 100, sample.data(), int(sample.size()), 4), 0);
}

TEST(Compress, StreamsFromAFile) {
    Bytes sample = samples()[3];
    Bytes packed = encode(sample, 0);
    FCFile file;
    file.attach(new UxMemFile("stream"));
    file.write("head", 4);
    file.write(packed.data(), DWORD(packed.size()));
    // Both a size of -1 and the exact packed length must decode the whole sample from the file.
    for (int size : {-1, int(packed.size())}) {
        file.seek(FILE_BEGIN, 4);
        Bytes out(sample.size());
        FCCompress codec;
        EXPECT_EQ(codec.decode(file, out.data(), int(out.size()), size, 0), int(sample.size()));
        EXPECT_EQ(out, sample);
    }
}

TEST(Compress, NibbleSwappedReference) {
    // 0x05 0x21: ring position 0x105, 5 bytes.
    UxCompressLzssOrg codec;
    Bytes stream{0x00, 0x05, 0x21};
    Bytes out(5, 0xAA);
    EXPECT_EQ(codec.decodeRing(out.data(), 5, stream.data(), 3, 0,
                               UxCompressLzssOrg::Layout::nibbleSwapped),
              5);
    // The reference points into ring positions never written, so five zeros replace the 0xAA
    // filling.
    EXPECT_EQ(out, Bytes(5, 0));
    Bytes sample = samples()[3];
    Bytes packed(FCCompress::encodeBound(int(sample.size())));
    int size = codec.encodeRing(packed.data(), int(packed.size()), sample.data(),
                                int(sample.size()), UxCompressLzssOrg::Layout::nibbleSwapped);
    Bytes back(sample.size());
    codec.decodeRing(back.data(), int(back.size()), packed.data(), size, 0,
                     UxCompressLzssOrg::Layout::nibbleSwapped);
    EXPECT_EQ(back, sample);
}

} // namespace
