/*
 * These tests cover the MCG and CG image formats and the file and DIB classes that read them.
 * picture makes seeded test images, each format's encode writes them, and decoding must give back
 * equal bytes as judged by samePixels. Hostile cases either patch single little-endian words of a
 * good file with putLe32 or build a bare CG header with cgHeader. McgInFile reads an MCG image
 * that sits at an offset inside a memory file. The last tests pass encoded files through
 * UxImageFile onto a 24-bit surface or into a DIB.
 */
#include "foundation/FCFile.h"
#include "foundation/UxMemFile.h"
#include "surface/FCDib.h"
#include "surface/FCVSurface24.h"
#include "surface/image/FCMcg.h"
#include "surface/image/UxCgReader.h"
#include "surface/image/UxDibBuilder.h"
#include "surface/image/UxImageFile.h"
#include "surface/image/UxImageInfo.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// The same seed always gives the same picture. Pixel bytes get (x/3+y)%7*30 plus 0 to 2 of noise.
// Bytes past width*bits/8 are row padding and are set to 0; for example, width 37 at 24 bits fills
// 111 bytes of each row. 8-bit pictures also get a full 256-entry palette whose fourth byte is 0.
FCDib picture(int width, int height, int bits, unsigned seed) {
    FCDib dib;
    dib.create(width, height, bits);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < dib.stride(); ++x)
            dib.row(y)[x] = x < width * bits / 8 ? BYTE((x / 3 + y) % 7 * 30 + random() % 3) : 0;
    if (bits == 8)
        for (int i = 0; i < 256; ++i)
            dib.colors()[i] = {BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
    return dib;
}

// The whole rows are compared, padding included, but not the palettes. Tests compare those
// separately.
bool samePixels(const FCDib& a, const FCDib& b) {
    return a.width() == b.width() && a.height() == b.height() && a.bitCount() == b.bitCount() &&
           std::memcmp(a.bits(), b.bits(), std::size_t(a.stride()) * a.height()) == 0;
}

// This overwrites four existing bytes in little-endian order and never grows the vector.
void putLe32(Bytes& bytes, std::size_t at, DWORD value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = BYTE(value >> (8 * i));
}

TEST(Mcg, RoundTripsThroughTheEncoder) {
    for (int bits : {8, 24, 32}) {
        FCDib source = picture(37, 21, bits, 1);
        FCDib decoded;
        Bytes file = FCMcg::encode(source);
        ASSERT_TRUE(FCMcg().decode(file.data(), file.size(), decoded)) << bits;
        EXPECT_TRUE(samePixels(source, decoded)) << bits;
        if (bits == 8) {
            // 1024 bytes are all 256 four-byte palette entries.
            EXPECT_EQ(std::memcmp(source.colors(), decoded.colors(), 1024), 0);
        }
    }
}

// An MCG image in a memory file, after a few bytes of something else.
class McgInFile : public testing::Test {
protected:
    void SetUp() override { file.attach(new UxMemFile("images")); }
    // The image sits between two 10-byte fillers of 0xEE. The seek to 10 puts the file at the
    // image's start before open, which is told the image's size.
    void store(const Bytes& image) {
        Bytes prefix(10, 0xEE);
        file.write(prefix.data(), DWORD(prefix.size()));
        file.write(image.data(), DWORD(image.size()));
        file.write(prefix.data(), DWORD(prefix.size()));
        file.seek(FILE_BEGIN, 10);
        mcg.open(file, int(image.size()));
    }
    FCFile file;
    FCMcg mcg;
};

TEST_F(McgInFile, MasksMoveTheColourTableTo76) {
    // A 2x1 8-bit image with masks: entries at 76, data after them.
    Bytes image(76 + 8, 0);
    std::memcpy(image.data(), "MCG ", 4);
    // Width 2 at 28, height 1 at 32, 8 bits at 36, a decoded size of 4 at 40 (one row padded to 4
    // bytes), and 2 colours at 44.
    putLe32(image, 28, 2);
    putLe32(image, 32, 1);
    putLe32(image, 36, 8);
    putLe32(image, 40, 4);
    putLe32(image, 44, 2);
    putLe32(image, 52, 3);
    BYTE entries[8] = {1, 2, 3, 0x99, 4, 5, 6, 0x77};
    std::memcpy(image.data() + 76, entries, 8);
    store(image);
    EXPECT_TRUE(mcg.isMcg());
    EXPECT_EQ(mcg.colorCount(), 2);
    RGBQUAD table[256];
    ASSERT_EQ(mcg.readColors(table), 2);
    // The second four-byte entry, {4, 5, 6, 0x77}, lands in table[1]. table starts uninitialised,
    // so the 0 at index 2 shows that readColors clears the entries past the count.
    EXPECT_EQ(table[1].rgbBlue, 4);
    EXPECT_EQ(table[2].rgbBlue, 0);
    EXPECT_EQ(file.seek(FILE_CURRENT, 0), 10u) << "back at the image's start";
}

TEST_F(McgInFile, DecodesAndRewritesItsTable) {
    FCDib source = picture(9, 5, 8, 4);
    store(FCMcg::encode(source));
    FCDib decoded;
    ASSERT_TRUE(mcg.decode(decoded));
    EXPECT_TRUE(samePixels(source, decoded));
    RGBQUAD grey[256];
    for (int i = 0; i < 256; ++i)
        grey[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
    // A full 256-entry table is accepted. One more entry is refused.
    ASSERT_TRUE(mcg.writeColorTable(grey, 256));
    EXPECT_FALSE(mcg.writeColorTable(grey, 257));
    RGBQUAD table[256];
    mcg.readColorTable(table);
    EXPECT_EQ(table[200].rgbRed, 200);
}

// Each case patches one word of a good 9×5, 8-bit file. The size case uses 59 because each row of
// 9 pixels is padded to 12 bytes, and 12 × 5 = 60. DWORD(-9) makes the width read as negative.
// Every refusal must also leave the DIB empty.
TEST(Mcg, HostileHeadersGiveNoImage) {
    Bytes good = FCMcg::encode(picture(9, 5, 8, 2));
    struct Case {
        const char* name;
        std::size_t offset;
        DWORD value;
    } cases[] = {
        {"colour count above 256", 44, 257},
        {"decoded size below the rows", 40, 12 * 5 - 1},
        {"negative width", 28, DWORD(-9)},
        {"huge height", 32, 0x7FFFFFFF},
        {"zero bits", 36, 0},
    };
    for (const Case& c : cases) {
        Bytes file = good;
        putLe32(file, c.offset, c.value);
        FCDib dib;
        EXPECT_FALSE(FCMcg().decode(file.data(), file.size(), dib)) << c.name;
        EXPECT_TRUE(dib.isEmpty()) << c.name;
    }
    FCDib dib;
    EXPECT_FALSE(FCMcg().decode(good.data(), 70, dib)) << "table cut off";
    Bytes wrong = good;
    // Changing the first signature byte makes the data no longer MCG.
    wrong[0] = 'X';
    EXPECT_FALSE(FCMcg().decode(wrong.data(), wrong.size(), dib));
}

// 3 depths × 4 methods × 3 keys × 2 alpha forms make 72 files. Each must decode to the source and
// its alpha, and detect must report CG with the alpha form that was chosen.
TEST(Cg, RoundTripsForEveryMethodKeyAndAlpha) {
    FCDib alpha = picture(23, 11, 8, 5);
    for (int bits : {8, 24, 32}) {
        FCDib source = picture(23, 11, bits, 3);
        for (int method : {1, 2, 4, 8}) {
            for (int key : {-1, 0, 20261212}) {
                for (bool bytes : {false, true}) {
                    Bytes file = UxCgReader::encode(source, &alpha, method, key, bytes);
                    UxCgReader reader;
                    ASSERT_TRUE(reader.parse(file.data(), file.size()));
                    FCDib colour;
                    FCDib opacity;
                    ASSERT_TRUE(reader.decode(colour, &opacity));
                    EXPECT_TRUE(samePixels(source, colour)) << bits << " " << method << " " << key;
                    EXPECT_TRUE(samePixels(alpha, opacity));
                    UxImageInfo info = UxImageInfo::detect(file.data(), file.size());
                    EXPECT_EQ(info.type, UxImageInfo::cg);
                    EXPECT_EQ(info.alpha(),
                              bytes ? UxImageInfo::alphaBytes : UxImageInfo::alphaLevels);
                }
            }
        }
    }
}

TEST(Cg, ScrambledDataDecodesTheSameTwice) {
    FCDib source = picture(40, 30, 24, 9);
    Bytes file = UxCgReader::encode(source, nullptr, 8, 777, false);
    Bytes before = file;
    UxCgReader reader;
    ASSERT_TRUE(reader.parse(file.data(), file.size()));
    FCDib first;
    FCDib second;
    ASSERT_TRUE(reader.decode(first, nullptr));
    ASSERT_TRUE(reader.decode(second, nullptr));
    EXPECT_TRUE(samePixels(first, second));
    EXPECT_TRUE(samePixels(source, first));
    // Decoding leaves the caller's buffer as it was, so the second decode starts from the same
    // scrambled bytes.
    EXPECT_EQ(file, before);
}

TEST(Cg, CallerKeyReplacesTheStoredOne) {
    FCDib source = picture(40, 30, 24, 9);
    Bytes file = UxCgReader::encode(source, nullptr, 2, 0, false);
    UxCgReader reader;
    ASSERT_TRUE(reader.parse(file.data(), file.size()));
    FCDib withStored;
    // A key of 0 uses the stored one. Afterwards mode carries modeKeySupplied.
    ASSERT_TRUE(reader.decode(withStored, nullptr, 0));
    EXPECT_TRUE(samePixels(source, withStored));
    EXPECT_TRUE(reader.mode & UxCgReader::modeKeySupplied);
    FCDib withOther;
    reader.decode(withOther, nullptr, 5);
    EXPECT_FALSE(samePixels(source, withOther));
    EXPECT_EQ(reader.key, 5) << "the caller's key is recorded";
}

TEST(Cg, ScramblingExchangesTenPairsAndUndoes) {
    Bytes data(1000);
    // Values wrap at 256, so bytes repeat, but ten exchanges can still change at most 20
    // positions.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = BYTE(i);
    Bytes scrambled = data;
    UxCgReader::scramble(scrambled.data(), scrambled.size(), 4357);
    EXPECT_NE(scrambled, data);
    int moved = 0;
    for (std::size_t i = 0; i < data.size(); ++i)
        moved += scrambled[i] != data[i];
    EXPECT_LE(moved, 20);
    // Unscrambling with the same number restores every byte.
    UxCgReader::unscramble(scrambled.data(), scrambled.size(), 4357);
    EXPECT_EQ(scrambled, data);
    UxCgReader::scramble(nullptr, 0, 1); // nothing to exchange
}

// A 36-byte CG header holding the signature, the mode word at 4, 24 at 12, the width at 16, the
// height at 20 and the colour block size at 24. Callers here use a top mode byte of 1 for stored
// pixels and 2 otherwise, set bit 0 to ask for an alpha block, and set 0x8000 for masks. The masks
// case replaces the 24 with 8.
Bytes cgHeader(DWORD mode, int width, int height, DWORD colourSize) {
    Bytes file(36, 0);
    std::memcpy(file.data(), "GYU\x1A", 4);
    putLe32(file, 4, mode);
    putLe32(file, 12, 24);
    putLe32(file, 16, DWORD(width));
    putLe32(file, 20, DWORD(height));
    putLe32(file, 24, colourSize);
    return file;
}

TEST(Cg, StoredPixelsNeedNoCodec) {
    // A 2×2 picture at 24 bits has rows of 6 bytes padded to 8. The 16-byte block therefore holds
    // both rows exactly and is copied straight into the bits.
    Bytes file = cgHeader(1u << 24, 2, 2, 16);
    for (BYTE b = 1; b <= 16; ++b)
        file.push_back(b);
    UxCgReader reader;
    ASSERT_TRUE(reader.parse(file.data(), file.size()));
    FCDib colour;
    ASSERT_TRUE(reader.decode(colour, nullptr));
    EXPECT_EQ(colour.bits()[0], 1);
    EXPECT_EQ(colour.bits()[15], 16);
}

TEST(Cg, HostileHeadersGiveNoImage) {
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"short stored block", cgHeader(1u << 24, 4, 4, 47)},
        {"stored block beyond the file", cgHeader(1u << 24, 2, 2, 1000)},
        {"colour count above 256", cgHeader(2u << 24, 2, 2, 4)},
        {"no pixel data", cgHeader(2u << 24, 2, 2, 0)},
        {"huge size", cgHeader(2u << 24, 100000, 100000, 4)},
        {"alpha block missing", cgHeader((2u << 24) | 1, 2, 2, 4)},
        {"masks on an 8-bit picture", cgHeader((2u << 24) | 0x8000, 3, 3, 4)},
    };
    // Four rows of 12 bytes need 48, so 47 is one byte short.
    cases[0].file.resize(36 + 47);
    // 300 colours exceed the 256 a table can hold.
    putLe32(cases[2].file, 32, 300);
    cases[2].file.resize(36 + 4);
    // 100000 × 100000 pixels, far beyond what 4 bytes can supply.
    cases[4].file.resize(36 + 4);
    // The word at 28 asks for 100 bytes, yet the file ends 4 bytes after the header.
    putLe32(cases[5].file, 28, 100);
    cases[5].file.resize(36 + 4);
    putLe32(cases[6].file, 12, 8);
    cases[6].file.resize(36 + 4);
    for (Case& c : cases) {
        UxCgReader reader;
        FCDib colour;
        FCDib alpha;
        // Either parse or decode may refuse, but the colour DIB must stay empty in both cases.
        bool decoded = reader.parse(c.file.data(), c.file.size()) && reader.decode(colour, &alpha);
        EXPECT_FALSE(decoded) << c.name;
        EXPECT_TRUE(colour.isEmpty()) << c.name;
    }
}

TEST(Cg, MetadataOfKindTwo) {
    FCDib source = picture(4, 4, 24, 1);
    Bytes file = UxCgReader::encode(source, nullptr, 2, -1, false);
    // The metadata kind sits in the mode word from bit 6 upward, here 2.
    putLe32(file, 4, (2u << 24) | (2u << 6));
    Bytes block(1024, 0);
    // "0012" and "  -7" are read as the numbers 12 and -7. The text starts at byte 16 of the
    // 1024-byte block.
    std::memcpy(block.data(), "0012  -7", 8);
    std::strcpy(reinterpret_cast<char*>(block.data() + 16), "scene 3");
    file.insert(file.end(), block.begin(), block.end());
    UxImageInfo info = UxImageInfo::detect(file.data(), file.size());
    EXPECT_EQ(info.metadataKind(), 2);
    EXPECT_EQ(info.metadataNumbers[0], 12);
    EXPECT_EQ(info.metadataNumbers[1], -7);
    EXPECT_STREQ(info.metadataText.text(), "scene 3");

    // Kind 3 carries no block: the same bytes appended are ignored.
    putLe32(file, 4, (2u << 24) | (3u << 6));
    UxImageInfo three = UxImageInfo::detect(file.data(), file.size());
    EXPECT_EQ(three.metadataKind(), 3);
    EXPECT_STREQ(three.metadataText.text(), "");
}

// Both formats with masks of other channel orders: the surface shows the
// colours the masks say. Pixel 0 is full red, pixel 1 full blue with half
// green.
TEST(Masks, McgAndCgPicturesWithAnyMasks) {
    struct Masks {
        const char* name;
        int bits;
        DWORD red, green, blue;
        BYTE halfGreen; // the half green widened to 8 bits
    } masks[] = {
        {"5-5-5, blue on top", 16, 0x001F, 0x03E0, 0x7C00, 132},
        {"8-8-8, red in the lowest byte", 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 128},
    };
    const struct {
        const char* name;
        std::function<Bytes(const FCDib&)> encode;
    } formats[] = {
        {"MCG", [](const FCDib& dib) { return FCMcg::encode(dib); }},
        {"CG", [](const FCDib& dib) { return UxCgReader::encode(dib, nullptr, 1, -1, false); }},
    };
    for (const Masks& m : masks) {
        const DWORD table[3] = {m.red, m.green, m.blue};
        FCDib dib;
        ASSERT_TRUE(UxDibBuilder::create(dib, 2, 1, m.bits, BI_BITFIELDS,
                                         reinterpret_cast<const RGBQUAD*>(table), 3));
        // Pixel 1 combines the blue mask with the top bit of the green mask. For 5-5-5, 0x0200 is
        // green 16 of 31, which widens to 132 (16 << 3 | 16 >> 2). For 8-8-8, it is 0x80, that is
        // 128.
        const DWORD pixels[2] = {m.red, m.blue | std::bit_floor(m.green)};
        for (int x = 0; x < 2; ++x)
            std::memcpy(dib.row(0) + x * m.bits / 8, &pixels[x], m.bits / 8);
        for (const auto& format : formats) {
            Bytes file = format.encode(dib);
            UxImageFile image;
            image.assign(file.data(), file.size());
            FCVSurface24 surface(false);
            ASSERT_TRUE(image.loadInto(surface)) << format.name << " " << m.name;
            EXPECT_EQ(surface.pixel(0, 0), RGB(255, 0, 0)) << format.name << " " << m.name;
            EXPECT_EQ(surface.pixel(1, 0), RGB(0, m.halfGreen, 255))
                << format.name << " " << m.name;
        }
    }
}

// Decoded headers state the colours used and, for CG, the image size.
TEST(Headers, ColoursUsedAndImageSize) {
    // 5 pixels at 8 bits pad to 8-byte rows, so CG states 8 × 3 = 24 as the image size while MCG
    // leaves 0. Both keep the 16 colours used.
    BITMAPINFOHEADER header = UxDibBuilder::headerOf(5, 3, 8, BI_RGB);
    header.biClrUsed = 16;
    FCDib source;
    ASSERT_TRUE(UxDibBuilder::create(source, header, nullptr, 0));
    const struct {
        const char* name;
        Bytes file;
        DWORD imageSize;
    } cases[] = {
        {"MCG", FCMcg::encode(source), 0},
        {"CG", UxCgReader::encode(source, nullptr, 1, -1, false), 8 * 3},
    };
    for (const auto& c : cases) {
        UxImageFile image;
        image.assign(c.file.data(), c.file.size());
        ASSERT_TRUE(image.decodeDib()) << c.name;
        EXPECT_EQ(image.colour().header()->biClrUsed, 16u) << c.name;
        EXPECT_EQ(image.colour().colorCount(), 16) << c.name;
        EXPECT_EQ(image.colour().header()->biSizeImage, c.imageSize) << c.name;
    }
}

} // namespace
