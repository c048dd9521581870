/*
 * Tests UxDeltaDecoder and the loading of delta animations through UxImageFile, using files
 * assembled in memory by DeltaWriter. A writer puts a header of seven little-endian 32-bit words
 * and a four-byte tag, then records. Each record is a flag word, a data length, a rectangle unless
 * the record is whole-image, empty or an end marker, an alpha length when withAlpha is set, and
 * then the data. Tests read a writer's bytes into a decoder and call drawNext until it returns 0.
 * They check results with pixel(), which reads four bytes per pixel from a FCVSurface24 row.
 */
#include "foundation/FCFile.h"
#include "foundation/UxMemFile.h"
#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"
#include "surface/image/FCCompress.h"
#include "surface/image/UxDeltaDecoder.h"
#include "surface/image/UxImageFile.h"
#include "surface/image/UxImageInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;
using D = UxDeltaDecoder;

// Writes DLT files record by record.
class DeltaWriter {
public:
    // The default version 0x103 is read without complaint; NewerVersionIsReportedAndDecoded passes
    // later ones.
    DeltaWriter(int width, int height, DWORD flags, DWORD version = 0x103) {
        for (DWORD word :
             {version, DWORD(width), DWORD(height), DWORD(1), flags, DWORD(50), DWORD(0)})
            put(word);
        bytes.insert(bytes.end(), {'D', 'L', 'T', 0});
    }
    DeltaWriter& record(DWORD flags, const Bytes& colour, D::Rect rect = {},
                        const Bytes* alpha = nullptr) {
        put(flags);
        put(DWORD(colour.size()));
        // Whole-image, empty and end records carry no rectangle, so their data length is followed
        // directly by the data.
        if (!(flags & (D::wholeImage | D::nothingToDraw | D::endMarker)))
            for (int v : {rect.x, rect.y, rect.w, rect.h})
                put(DWORD(v));
        // alpha must be non-null whenever withAlpha is set, since its size is taken here.
        if (flags & D::withAlpha)
            put(DWORD(alpha->size()));
        bytes.insert(bytes.end(), colour.begin(), colour.end());
        if (alpha)
            bytes.insert(bytes.end(), alpha->begin(), alpha->end());
        return *this;
    }
    DeltaWriter& end() { return record(D::endMarker, {}); }
    void put(DWORD word) {
        // Least significant byte first: 0x103 becomes 03 01 00 00.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(BYTE(word >> (8 * i)));
    }
    Bytes bytes;
};

// The pixel depth sits from bit 8 of the file flags, just as kind() places a record's kind from
// bit 8 of the record flags.
constexpr DWORD pixels32 = 32u << 8;
constexpr DWORD pixels8 = 8u << 8;

DWORD kind(int k) {
    return DWORD(k) << 8;
}

Bytes packed(const Bytes& data) {
    Bytes out(FCCompress::encodeBound(int(data.size())));
    out.resize(FCCompress().encode(out.data(), int(out.size()), data.data(), int(data.size()), 0));
    return out;
}

Bytes solid32(int count, BYTE b, BYTE g, BYTE r) {
    Bytes data;
    for (int i = 0; i < count; ++i)
        data.insert(data.end(), {b, g, r, 0});
    return data;
}

DWORD pixel(const FCVSurface24& surface, int x, int y) {
    DWORD value;
    // Copies in host order, so on a little-endian host the expected values read 0x00RRGGBB, with
    // blue in the lowest byte.
    std::memcpy(&value, surface.row(y) + 4 * x, 4);
    return value;
}

UxDeltaDecoder decoderOf(const DeltaWriter& writer) {
    UxDeltaDecoder decoder;
    decoder.read(writer.bytes.data(), writer.bytes.size());
    return decoder;
}

TEST(Delta, FirstKeyImageLoadsAsTheImage) {
    DeltaWriter writer(3, 2, pixels32);
    Bytes key = solid32(6, 10, 20, 30);
    // The change shows up at (0, 1) below as blue 0x63, which is 99: row 1 of the surface holds
    // the first stored row.
    key[0] = 99; // bottom-left pixel (key images are bottom-up)
    writer.record(kind(D::storedKey) | D::wholeImage, key).end();
    UxImageFile file;
    file.assign(writer.bytes.data(), writer.bytes.size());
    EXPECT_EQ(file.info().type, UxImageInfo::delta);
    // 32-bit pixel data is reported as 24 bits.
    EXPECT_EQ(file.info().bits, 24);
    FCVSurface24 surface(false);
    ASSERT_TRUE(file.loadInto(surface));
    EXPECT_EQ(surface.width(), 3);
    EXPECT_EQ(pixel(surface, 0, 1), 0x001E1463u);
    EXPECT_EQ(pixel(surface, 1, 0), 0x001E140Au);
}

TEST(Delta, ReadsFromTheFilePosition) {
    DeltaWriter writer(1, 1, pixels32);
    writer.record(kind(D::storedKey) | D::wholeImage, solid32(1, 4, 5, 6)).end();
    FCFile file;
    file.attach(new UxMemFile("anim"));
    file.write("skip", 4);
    file.write(writer.bytes.data(), DWORD(writer.bytes.size()));
    file.seek(FILE_BEGIN, 4);
    UxDeltaDecoder decoder;
    // Reading starts at the current position, four bytes in, not at the start of the file.
    ASSERT_TRUE(decoder.read(file, 0));
    FCVSurface24 surface(1, 1);
    EXPECT_EQ(decoder.drawNext(surface), 1);
    EXPECT_EQ(pixel(surface, 0, 0), 0x00060504u);
}

TEST(Delta, PaletteDecidesTheColoursOfIndices) {
    Bytes indices{0, 7, 7, 0};
    Bytes palette(1024, 0);
    palette[7 * 4 + 2] = 200; // red of entry 7
    for (bool withPalette : {false, true}) {
        DeltaWriter writer(2, 2, pixels8);
        if (withPalette)
            writer.record(kind(D::palette) | D::wholeImage, palette);
        writer.record(kind(3), indices, {0, 0, 2, 2}).end();
        UxDeltaDecoder decoder = decoderOf(writer);
        FCVSurface24 surface(2, 2);
        // The fill reads back through pixel() as 0x00010203, with red in the third byte.
        surface.fill(RGB(1, 2, 3), 0, 0, 2, 2);
        while (decoder.drawNext(surface) != 0) {
        }
        // Without a palette, index 7 shows as grey 7, 0x00070707; with one it takes entry 7, whose
        // red of 200 is 0xC8.
        EXPECT_EQ(pixel(surface, 1, 0), withPalette ? 0x00C80000u : 0x00070707u);
        EXPECT_EQ(pixel(surface, 0, 0), 0x00010203u) << "index 0 leaves the target";
    }
}

TEST(Delta, ZeroSourcePixelsLeaveTheTarget) {
    Bytes data = solid32(2, 0, 0, 0);
    // Only the blue byte of the second pixel is non-zero; the first pixel is all zeros.
    data[4] = 50; // second pixel: blue only
    DeltaWriter stored(2, 1, pixels32);
    stored.record(kind(3), data, {0, 0, 2, 1}).end();
    DeltaWriter direct(2, 1, pixels32);
    direct.record(kind(D::compressedPartial) | D::bottomUp, packed(data), {0, 0, 2, 1}).end();
    for (auto* writer : {&stored, &direct}) {
        UxDeltaDecoder decoder = decoderOf(*writer);
        FCVSurface24 surface(2, 1);
        surface.fill(RGB(9, 9, 9), 0, 0, 2, 1);
        decoder.drawNext(surface);
        EXPECT_EQ(pixel(surface, 0, 0), 0x00090909u);
        // Stored frames copy whole non-zero values; direct decoding keeps the
        // target's channels where the source byte is 0.
        EXPECT_EQ(pixel(surface, 1, 0), writer == &stored ? 0x00000032u : 0x00090932u);
    }
}

TEST(Delta, NewerVersionIsReportedAndDecoded) {
    // Both versions lie above 0x103, one of them with its high word set.
    const std::pair<DWORD, const char*> versions[] = {{0x104, "ver.0104 "},
                                                      {0x10103, "ver.10103 "}};
    for (const auto& [version, text] : versions) {
        DeltaWriter writer(1, 1, pixels32, version);
        writer.record(kind(D::storedKey) | D::wholeImage, solid32(1, 1, 2, 3)).end();
        UxDeltaDecoder decoder;
        testing::internal::CaptureStderr();
        // read returns false for these versions and writes a message containing the version to
        // stderr, yet the decoder still draws the frame.
        EXPECT_FALSE(decoder.read(writer.bytes.data(), writer.bytes.size(), 0, 0, "dir\\anim.dlt"));
        std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_NE(shown.find(text), std::string::npos) << shown;
        FCVSurface24 surface(1, 1);
        EXPECT_EQ(decoder.drawNext(surface), 1);
        EXPECT_EQ(pixel(surface, 0, 0), 0x00030201u);
    }
}

TEST(Delta, LoopPlaysItsRecordsThreeTimes) {
    DeltaWriter writer(1, 1, pixels32);
    // The 3 in bits 4 and up of the first record gives the loop count, and the loopEnd record
    // closes the loop. Three records played three times give nine frames before the end record
    // returns 0.
    writer.record(kind(D::noDrawing) | D::nothingToDraw | (3u << 4), {})
        .record(kind(D::noDrawing) | D::nothingToDraw, {})
        .record(kind(D::noDrawing) | D::nothingToDraw | D::loopEnd, {})
        .end();
    UxDeltaDecoder decoder = decoderOf(writer);
    FCVSurface24 surface(1, 1);
    int frames = 0;
    // The cap of 100 stops the test if the loop never ends.
    while (decoder.drawNext(surface) == 1 && frames < 100)
        ++frames;
    EXPECT_EQ(frames, 9);
}

// A loop of three that starts on a palette record: on 8-bit targets the
// palette is part of the frame after it, on 32-bit targets a frame of its own.
TEST(Delta, LoopStartingOnAPaletteRecord) {
    DeltaWriter writer(1, 1, pixels8);
    writer.record(kind(D::palette) | D::wholeImage | (3u << 4), Bytes(1024, 0))
        .record(kind(3) | D::loopEnd, Bytes{7}, {0, 0, 1, 1})
        .end();
    FCVSurface indexed(1, 1);
    FCVSurface24 colour(1, 1);
    const struct {
        const char* target;
        // std::function lets the 8-bit and 32-bit surfaces share one table of cases.
        std::function<int(UxDeltaDecoder&)> drawNext;
        int frames;
    } cases[] = {
        {"8-bit", [&](UxDeltaDecoder& d) { return d.drawNext(indexed); }, 3},
        {"32-bit", [&](UxDeltaDecoder& d) { return d.drawNext(colour); }, 6},
    };
    for (const auto& c : cases) {
        UxDeltaDecoder decoder = decoderOf(writer);
        int frames = 0;
        while (c.drawNext(decoder) == 1 && frames < 100)
            ++frames;
        EXPECT_EQ(frames, c.frames) << c.target;
        EXPECT_TRUE(decoder.ended()) << c.target;
    }
    // The index byte 7 is written unchanged into the 8-bit surface.
    EXPECT_EQ(indexed.row(0)[0], 7);
}

TEST(Delta, LoopingFileOfOneKeyImageStops) {
    // The loops flag on a file of a single key image gives one frame and then 0, rather than
    // repeating that frame.
    DeltaWriter writer(1, 1, pixels32 | D::loops);
    writer.record(kind(D::storedKey) | D::wholeImage, solid32(1, 1, 2, 3)).end();
    UxDeltaDecoder decoder = decoderOf(writer);
    FCVSurface24 surface(1, 1);
    EXPECT_EQ(decoder.drawNext(surface), 1);
    EXPECT_EQ(decoder.drawNext(surface), 0);
    UxImageFile file;
    file.assign(writer.bytes.data(), writer.bytes.size());
    // The same file still loads as a plain picture through UxImageFile.
    FCVSurface still;
    EXPECT_TRUE(file.loadInto(still));
}

TEST(Delta, RecordsOutsideTheFileOrSurfaceAreHarmless) {
    Bytes data = solid32(4, 5, 5, 5);
    // The rectangles lie partly off the surface, far beyond it near the int limit, and, for a
    // compressed record, claim 40000 by 40000 pixels. The last record is a compressed key image
    // whose data is only three bytes.
    DeltaWriter writer(4, 4, pixels32);
    writer.record(kind(3), data, {-1, -1, 2, 2})
        .record(kind(3), data, {3, 3, 2, 2})
        .record(kind(3), data, {0x7FFFFFF0, 2, 0x7FFFFFFF, 2})
        .record(kind(D::compressedPartial), packed(data), {2, -5, 40000, 40000})
        .record(kind(D::compressedKey) | D::wholeImage, Bytes{0x00, 0xFF, 0xFF});
    Bytes cut = writer.bytes;
    writer.record(kind(3), data, {0, 0, 2, 2});
    // These eight bytes start one more record: the flag word 0x300, which is kind 3, and a data
    // length of 0x7FFFFFFF that the file cannot supply.
    cut.insert(cut.end(), {0x00, 0x03, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x7F});
    UxDeltaDecoder decoder;
    decoder.read(cut.data(), cut.size());
    FCVSurface24 surface(4, 4);
    FCVSurface indexed(4, 4);
    int results = 0;
    while (decoder.drawNext(surface) != 0)
        ++results;
    // Five non-zero results come before drawNext returns 0, and the clipped first and second
    // records still paint the corners (0, 0) and (3, 3).
    EXPECT_EQ(results, 5);
    EXPECT_EQ(pixel(surface, 0, 0), 0x00050505u);
    EXPECT_EQ(pixel(surface, 3, 3), 0x00050505u);
    // Replaying the same records onto an 8-bit surface must also reach the end.
    decoder.rewind(false);
    while (decoder.drawNext(indexed) != 0) {
    }
    EXPECT_TRUE(decoder.ended());
}

TEST(Delta, EightBitTargetsTakeThePaletteAndIndices) {
    Bytes palette(1024, 0);
    palette[9 * 4 + 1] = 123;
    // The palette record fills the surface's colour table, and the partial record then writes the
    // indices 254 and 9.
    DeltaWriter writer(2, 1, pixels8 | D::transparent254);
    writer.record(kind(D::palette) | D::wholeImage, palette)
        .record(kind(D::compressedPartial), packed(Bytes{254, 9}), {0, 0, 2, 1})
        .end();
    UxDeltaDecoder decoder = decoderOf(writer);
    FCVSurface surface(2, 1, 4);
    EXPECT_EQ(decoder.drawNext(surface), 1);
    EXPECT_EQ(surface.colors()[9].rgbGreen, 123);
    EXPECT_EQ(surface.row(0)[0], 4) << "254 is transparent with flag bit 4";
    EXPECT_EQ(surface.row(0)[1], 9);
}

TEST(Delta, AlphaDataReachesThePlane) {
    Bytes alpha{0, 16};
    // hasAlpha on the file makes UxImageFile report alphaLevels, and the record's two alpha bytes
    // land unchanged in the surface's alpha plane.
    DeltaWriter writer(2, 1, pixels32 | D::hasAlpha);
    writer.record(kind(3) | D::withAlpha, solid32(2, 1, 1, 1), {0, 0, 2, 1}, &alpha).end();
    UxImageFile file;
    file.assign(writer.bytes.data(), writer.bytes.size());
    EXPECT_EQ(file.info().alpha(), UxImageInfo::alphaLevels);
    FCVSurface24 surface(false);
    file.loadInto(surface);
    ASSERT_NE(surface.alpha(), nullptr);
    EXPECT_EQ(surface.alpha()->row(0)[1], 16);
    EXPECT_EQ(surface.alpha()->row(0)[0], 0);
}

} // namespace
