/*
 * Checks the image readers behind UxImageFile: BMP, PNG and JPEG decoding into FCDib, type
 * detection from header bytes, and loading into 8-bit and 32-bit surfaces. Most tests compare a
 * fixture against a PNG of the same picture by the colour of each pixel, so readers of different
 * depths and encodings meet one reference. Others build small BMP files byte by byte to reach mask
 * and run-length cases, or patch fixture headers. Those patched files must give an empty bitmap.
 */
#include "foundation/FCFile.h"
#include "foundation/UxMemFile.h"
#include "platform/files/FileSystemTypes.h"
#include "surface/FCDib.h"
#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"
#include "surface/image/UxBmpReader.h"
#include "surface/image/UxCgReader.h"
#include "surface/image/UxImageFile.h"
#include "surface/image/UxImageInfo.h"
#include "surface/image/UxJpegReader.h"
#include "surface/image/UxPngReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using Bytes = std::vector<BYTE>;

// Fixtures live in the image folder under the directory that the LUMIVEX_TEST_DATA macro names.
std::string fixture(const char* name) {
    return std::string(LUMIVEX_TEST_DATA) + "/image/" + name;
}

UxImageFile readFixture(const char* name) {
    UxImageFile file;
    // EXPECT rather than ASSERT, so a failed read is reported but the caller still receives the
    // file object.
    EXPECT_TRUE(file.read(fixture(name).c_str())) << name;
    return file;
}

// The colour of every pixel, as the decoded bitmap shows it.
std::vector<RGBQUAD> coloursOf(const FCDib& dib) {
    std::vector<RGBQUAD> colours;
    // colorAt resolves palette entries too, so bitmaps of any depth give comparable lists, top row
    // first.
    for (int y = 0; y < dib.height(); ++y)
        for (int x = 0; x < dib.width(); ++x)
            colours.push_back(dib.colorAt(x, y));
    return colours;
}

std::vector<RGBQUAD> decodedColours(const char* name) {
    UxImageFile file = readFixture(name);
    EXPECT_TRUE(file.decodeDib()) << name;
    return coloursOf(file.colour());
}

bool sameColours(const std::vector<RGBQUAD>& a, const std::vector<RGBQUAD>& b, int tolerance) {
    // An empty list counts as a mismatch, so two failed decodes cannot pass as equal.
    if (a.size() != b.size() || a.empty())
        return false;
    // Only red, green and blue are compared; rgbReserved is ignored.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i].rgbRed - b[i].rgbRed) > tolerance ||
            std::abs(a[i].rgbGreen - b[i].rgbGreen) > tolerance ||
            std::abs(a[i].rgbBlue - b[i].rgbBlue) > tolerance)
            return false;
    return true;
}

TEST(Bmp, FilesOfOtherProgramsMatchTheirPngSources) {
    struct Case {
        const char* bmp;
        const char* png;
    } cases[] = {
        {"one.bmp", "src1.png"},  {"four.bmp", "src4.png"}, {"eight.bmp", "src8.png"},
        {"core.bmp", "src8.png"}, {"rgb24.bmp", "rgb.png"}, {"rgb32.bmp", "rgb.png"},
    };
    // With a tolerance of 0, every depth from 1 to 32 bits must give exactly the source colours.
    for (const Case& c : cases)
        EXPECT_TRUE(sameColours(decodedColours(c.bmp), decodedColours(c.png), 0)) << c.bmp;
}

// Files of 16 and 32 bits with masks in V5 headers (ImageMagick: 5-6-5,
// 5-5-5, 4-4-4-4 with alpha, 8-8-8-8 with alpha) and run-length files.
TEST(Bmp, MaskedAndRunLengthFilesMatchTheirPngSources) {
    struct Case {
        const char* bmp;
        const char* png;
        int tolerance;
    } cases[] = {
        // ImageMagick rounds down to 5, 6 or 4 bits; the bits are repeated
        // to widen them again.
        {"rgb565.bmp", "rgb.png", 8},     {"rgb555.bmp", "rgb.png", 8},
        {"argb4444.bmp", "rgba.png", 17}, {"argb32.bmp", "rgba.png", 0},
        {"rle8.bmp", "src8.png", 0},
    };
    // A red of 200 kept as the five bits 11001 widens again to 11001110, which is 206, within the
    // tolerance of 8.
    for (const Case& c : cases)
        EXPECT_TRUE(sameColours(decodedColours(c.bmp), decodedColours(c.png), c.tolerance))
            << c.bmp;
}

// SDL2 saves 32-bit pictures with a V4 header and alpha mask; pixel (x, y)
// was red 19x, green 36y, blue 5xy. The same file with its channels in
// another order (red in the lowest byte) shows the same picture.
TEST(Bmp, MasksInAnyChannelOrder) {
    Bytes sdl = readFixture("sdl32.bmp").bytes();
    // Offset 54 lies just past the 14-byte file header and the first 40 bytes of the information
    // header, where a V4 header keeps its red, green, blue and alpha masks.
    Bytes swapped = sdl;
    const DWORD masks[] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    std::memcpy(swapped.data() + 54, masks, sizeof masks);
    DWORD offset;
    // Bytes 10 to 13 of the file header give where the pixels start.
    std::memcpy(&offset, sdl.data() + 10, 4);
    // Swapping bytes 0 and 2 of each pixel moves red to the lowest byte, matching the new masks.
    // 13 pixels of 4 bytes fill each row without padding, so stepping by 4 reaches every pixel.
    for (std::size_t p = offset; p + 4 <= swapped.size(); p += 4)
        std::swap(swapped[p], swapped[p + 2]);
    for (const Bytes* file : {&sdl, &swapped}) {
        FCDib dib;
        ASSERT_TRUE(UxBmpReader::decode(file->data(), file->size(), dib));
        ASSERT_EQ(dib.width(), 13);
        ASSERT_EQ(dib.height(), 7);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) {
                RGBQUAD c = dib.colorAt(x, y);
                ASSERT_EQ(c.rgbRed, BYTE(19 * x)) << x << "," << y;
                ASSERT_EQ(c.rgbGreen, BYTE(36 * y)) << x << "," << y;
                ASSERT_EQ(c.rgbBlue, BYTE(5 * x * y)) << x << "," << y;
            }
    }
}

// Writes the low bytes first; a count of 0 writes nothing.
void putLittleEndian(Bytes& file, DWORD value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        file.push_back(BYTE(value >> (8 * i)));
}

// A file header and a 40-byte information header; tableBytes of masks or
// colours follow it before the pixels.
Bytes bmpHeaders(int width, int height, int bits, DWORD compression, DWORD imageSize, DWORD colours,
                 DWORD tableBytes) {
    Bytes file{'B', 'M'};
    // The file size and reserved words are 0, and the pixel offset is 14 + 40 plus the table,
    // followed by the header size 40, the width and the height.
    for (DWORD v : {0u, 0u, DWORD(14 + 40 + tableBytes), 40u, DWORD(width), DWORD(height)})
        putLittleEndian(file, v, 4);
    putLittleEndian(file, 1, 2);
    putLittleEndian(file, DWORD(bits), 2);
    // Compression, image size, two resolutions of 0, colours used, and colours important as 0.
    for (DWORD v : {compression, imageSize, 0u, 0u, colours, 0u})
        putLittleEndian(file, v, 4);
    return file;
}

// A 16-bit picture with the given masks after a 40-byte header.
Bytes maskedBmp(DWORD red, DWORD green, DWORD blue, const std::vector<WORD>& pixels) {
    // One row as wide as the pixel list, with 12 table bytes for the three masks.
    Bytes file = bmpHeaders(int(pixels.size()), 1, 16, BI_BITFIELDS, 0, 0, 12);
    for (DWORD m : {red, green, blue})
        putLittleEndian(file, m, 4);
    for (WORD p : pixels)
        putLittleEndian(file, p, 2);
    // Two bytes per pixel, so an odd count needs 2 bytes of padding and an even count none.
    putLittleEndian(file, 0, pixels.size() % 2 * 2); // the row padded to 4 bytes
    return file;
}

TEST(Bmp, MasksAreReadAsWindowsReadsThem) {
    struct Case {
        const char* name;
        DWORD red, green, blue;
        bool readable;
    } cases[] = {
        {"5-6-5 in blue-green-red order", 0x001F, 0x07E0, 0xF800, true},
        {"one bit each", 0x0004, 0x0002, 0x0001, true},
        {"red mask of zero", 0, 0x07E0, 0x001F, false},
        {"overlapping masks", 0xF800, 0x0FE0, 0x001F, false},
        {"mask beyond 16 bits", 0x1F0000, 0x07E0, 0x001F, false},
        {"mask with a gap", 0xF000, 0x0F00, 0x00F1, false},
    };
    for (const Case& c : cases) {
        // Full red, half green (as 5-6-5 orders would put it) and no blue.
        Bytes file = maskedBmp(c.red, c.green, c.blue, {WORD(c.red | (c.green & 0x0410))});
        FCDib dib;
        // Readable masks decode, and each rejected case must also leave the bitmap empty.
        EXPECT_EQ(UxBmpReader::decode(file.data(), file.size(), dib), c.readable) << c.name;
        EXPECT_EQ(dib.isEmpty(), !c.readable) << c.name;
    }
    // In this layout red is the low five bits, green is 0x07E0 and blue the high five; 0x0400 sets
    // only green's top bit.
    Bytes bgr = maskedBmp(0x001F, 0x07E0, 0xF800, {WORD(0x001F | 0x0400)});
    FCDib dib;
    ASSERT_TRUE(UxBmpReader::decode(bgr.data(), bgr.size(), dib));
    RGBQUAD colour = dib.colorAt(0, 0);
    EXPECT_EQ(colour.rgbRed, 255);
    EXPECT_EQ(colour.rgbGreen, 130) << "the six bits 100000 widen to 10000010";
    EXPECT_EQ(colour.rgbBlue, 0);
}

// A run-length picture of 4 x 2 (bits 4 or 8) from its stream; the table
// has 16 entries, entry i being grey 16 i.
Bytes runLengthBmp(int bits, const Bytes& stream, int width = 4, int height = 2) {
    // The image size is the stream length, and the 64 table bytes hold the 16 entries.
    Bytes file = bmpHeaders(width, height, bits, bits == 8 ? BI_RLE8 : BI_RLE4,
                            DWORD(stream.size()), 16, 64);
    for (int i = 0; i < 16; ++i)
        putLittleEndian(file, DWORD(i * 16) * 0x010101, 4);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

// The indices of a decoded picture, rows from the top.
std::vector<int> indicesOf(const FCDib& dib) {
    std::vector<int> indices;
    // Dividing red by 16 turns the grey of entry i back into i.
    for (int y = 0; y < dib.height(); ++y)
        for (int x = 0; x < dib.width(); ++x)
            indices.push_back(dib.colorAt(x, y).rgbRed / 16);
    return indices;
}

TEST(Bmp, RunLengthStreamsAreCutToThePicture) {
    // To trace the first case: the bottom row gets two 5s and two 6s, 0 0 ends the row, four 7s
    // fill the top row, and 0 1 ends the picture. Listed from the top, that is 7 7 7 7 5 5 6 6.
    struct Case {
        const char* name;
        int bits;
        Bytes stream;
        std::vector<int> indices; // rows from the top
    } cases[] = {
        {"runs and end of picture", 8, {2, 5, 2, 6, 0, 0, 4, 7, 0, 1}, {7, 7, 7, 7, 5, 5, 6, 6}},
        {"absolute run, padded", 8, {0, 3, 1, 2, 3, 0, 0, 0, 1, 9}, {9, 0, 0, 0, 1, 2, 3, 0}},
        {"RLE4 alternates nibbles", 4, {4, 0x12, 0, 0, 0, 3, 0x45, 0x60}, {4, 5, 6, 0, 1, 2, 1, 2}},
        {"move", 8, {0, 2, 3, 1, 1, 8}, {0, 0, 0, 8, 0, 0, 0, 0}},
        {"run past the row", 8, {255, 3, 0, 0, 1, 4}, {4, 0, 0, 0, 3, 3, 3, 3}},
        {"runs past the picture",
         8,
         {0, 0, 0, 0, 0, 0, 200, 1, 0, 2, 255, 255, 9, 9},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"data ends within a run", 8, {1, 5, 0, 5, 1, 2}, {0, 0, 0, 0, 5, 0, 0, 0}},
        {"data ends after a move", 8, {1, 5, 0, 2}, {0, 0, 0, 0, 5, 0, 0, 0}},
    };
    // In "move", 0 2 3 1 shifts three right and one row up before the run of one 8. In "run past
    // the row", the 255 threes are cut to the four pixels of the bottom row.
    for (const Case& c : cases) {
        Bytes file = runLengthBmp(c.bits, c.stream);
        FCDib dib;
        ASSERT_TRUE(UxBmpReader::decode(file.data(), file.size(), dib)) << c.name;
        EXPECT_EQ(dib.bitCount(), c.bits) << c.name;
        EXPECT_EQ(indicesOf(dib), c.indices) << c.name;
    }
    Bytes topDown = runLengthBmp(8, {2, 5, 0, 1});
    LONG height = -2;
    // Offset 22 is the height field; -2 makes the picture top-down.
    std::memcpy(topDown.data() + 22, &height, 4);
    FCDib dib;
    EXPECT_FALSE(UxBmpReader::decode(topDown.data(), topDown.size(), dib))
        << "run-length pictures are stored bottom-up only";
}

TEST(Bmp, HostileSizesGiveNoImage) {
    UxImageFile good = readFixture("rgb24.bmp");
    Bytes bytes = good.bytes();
    // Each patch works on a copy, so every case starts from the intact fixture.
    auto patch = [&](std::size_t at, DWORD value) {
        Bytes copy = bytes;
        std::memcpy(copy.data() + at, &value, 4);
        return copy;
    };
    Bytes cases[] = {
        patch(18, 100000),                         // width beyond the pixels
        patch(22, DWORD(-70000)),                  // top-down height too large
        patch(10, 0x7FFFFFF0),                     // pixel offset outside the file
        patch(46, 300),                            // colour count above 256
        Bytes(bytes.begin(), bytes.begin() + 100), // pixels cut off
        Bytes(bytes.begin(), bytes.begin() + 20),  // header cut off
    };
    for (const Bytes& file : cases) {
        FCDib dib;
        EXPECT_FALSE(UxBmpReader::decode(file.data(), file.size(), dib));
        // Every rejected file must also leave the bitmap empty.
        EXPECT_TRUE(dib.isEmpty());
    }
}

TEST(Bmp, TopDownRowsAreTurned) {
    UxImageFile bottomUp = readFixture("rgb24.bmp");
    Bytes bytes = bottomUp.bytes();
    LONG height = -7;
    // Only the sign of the height changes and the pixel bytes stay in the same order, so the
    // decoder has to turn the rows.
    std::memcpy(bytes.data() + 22, &height, 4);
    FCDib flipped;
    ASSERT_TRUE(UxBmpReader::decode(bytes.data(), bytes.size(), flipped));
    ASSERT_TRUE(bottomUp.decodeDib());
    // The 39 bytes are 13 pixels of three bytes, leaving out the row padding; row y of one bitmap
    // matches row 6 - y of the other.
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(std::memcmp(flipped.row(y), bottomUp.colour().row(6 - y), 39), 0);
}

TEST(Png, PaletteGreyAndAlphaPictures) {
    UxImageFile palette = readFixture("pal.png");
    ASSERT_TRUE(palette.decodeDib());
    // The palette PNG stays 8-bit and matches the colours of src8.png exactly.
    EXPECT_EQ(palette.colour().bitCount(), 8);
    EXPECT_TRUE(sameColours(coloursOf(palette.colour()), decodedColours("src8.png"), 0));

    UxImageFile grey = readFixture("grey.png");
    ASSERT_TRUE(grey.decodeDib());
    EXPECT_EQ(grey.colour().bitCount(), 8);

    UxImageFile alpha = readFixture("rgba.png");
    // Alpha is reported apart from the colour depth, as 24 bits plus alphaBytes, and after
    // decoding it has its own plane.
    EXPECT_EQ(alpha.info().bits, 24);
    EXPECT_EQ(alpha.info().alpha(), UxImageInfo::alphaBytes);
    ASSERT_TRUE(alpha.decodeDib());
    EXPECT_EQ(alpha.colour().bitCount(), 24);
    ASSERT_FALSE(alpha.alpha().isEmpty());
    EXPECT_EQ(alpha.alphaKind(), UxImageInfo::alphaBytes);
    EXPECT_GT(alpha.alpha().row(0)[0], 200); // white at the top of the mask
    EXPECT_LT(alpha.alpha().row(6)[0], 50);
}

TEST(Png, ColourPicturesForAnEightBitSurfaceAreMadeGreyWithLibpngsWeights) {
    // Red, green, blue and white, half opaque. libpng's weights 0.21268,
    // 0.71510 and 0.07222 give 54, 182, 18 and 255 (the surface's own
    // reduction of colours would give 76, 150, 27 and 255).
    const unsigned char rgba[] = {255, 0, 0,   128, 0,   255, 0,   128,
                                  0,   0, 255, 128, 255, 255, 255, 128};
    // The process id in the name keeps parallel runs from sharing a file. The file is removed
    // right after read and before loadInto.
    std::string path = std::filesystem::temp_directory_path() /
                       ("lumivex-grey-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(UxPngReader::writeRgba(path.c_str(), 4, 1, rgba));
    UxImageFile file;
    ASSERT_TRUE(file.read(path.c_str()));
    std::filesystem::remove(path);
    FCVSurface surface;
    ASSERT_TRUE(file.loadInto(surface));
    std::vector<int> greys;
    for (int x = 0; x < 4; ++x) {
        // Each pixel is an index into the surface's colour table, whose entries must be grey.
        const RGBQUAD& grey = surface.colors()[surface.row(0)[x]];
        EXPECT_TRUE(grey.rgbRed == grey.rgbGreen && grey.rgbGreen == grey.rgbBlue);
        greys.push_back(grey.rgbRed);
    }
    EXPECT_EQ(greys, (std::vector<int>{54, 182, 18, 255}));
    // The alpha kind stays alphaBytes after the colours become grey.
    EXPECT_EQ(file.alphaKind(), UxImageInfo::alphaBytes);
}

TEST(Png, CorruptDataGivesNoImage) {
    Bytes bytes = readFixture("rgb.png").bytes();
    Bytes truncated(bytes.begin(), bytes.begin() + bytes.size() / 2);
    Bytes damaged = bytes;
    // Every seventh byte from offset 40 on is altered, which leaves the PNG signature and image
    // header intact.
    for (std::size_t i = 40; i < damaged.size(); i += 7)
        damaged[i] ^= 0x5A;
    for (const Bytes* file : {&truncated, &damaged}) {
        FCDib colour;
        FCDib alpha;
        EXPECT_FALSE(UxPngReader::decode(file->data(), file->size(), colour, &alpha));
        EXPECT_TRUE(colour.isEmpty());
    }
}

TEST(Jpeg, DecodesCloseToItsSource) {
    // Lossy JPEG data may differ by up to 24 per channel from the PNG source.
    EXPECT_TRUE(sameColours(decodedColours("photo.jpg"), decodedColours("rgb.png"), 24));
    UxImageFile grey = readFixture("grey.jpg");
    ASSERT_TRUE(grey.decodeDib());
    // A grey JPEG still decodes to 24 bits, unlike grey.png, which gives 8.
    EXPECT_EQ(grey.colour().bitCount(), 24);
    EXPECT_EQ(grey.info().width, 13);
    EXPECT_EQ(grey.info().height, 7);
}

// Damaged headers give no image; data cut within the scans gives the whole
// picture, the rest filled in by libjpeg as it does for any reader.
TEST(Jpeg, CorruptDataReturnsInsteadOfEndingTheProcess) {
    Bytes bytes = readFixture("photo.jpg").bytes();
    struct Case {
        const char* name;
        Bytes file;
        bool decoded;
    } cases[] = {
        {"header cut", Bytes(bytes.begin(), bytes.begin() + 20), false},
        {"tables of nothing", Bytes{0xFF, 0xD8, 0xFF, 0xDB, 0, 0, 0, 0, 0, 0}, false},
        {"scan cut", Bytes(bytes.begin(), bytes.begin() + 310), true},
    };
    // The header cut at 20 bytes and the table marker with zero lengths must fail and return. Cut
    // at 310 bytes within the scan data, the picture still comes out at its full 13 by 7.
    for (const Case& c : cases) {
        FCDib dib;
        EXPECT_EQ(UxJpegReader::decode(c.file.data(), c.file.size(), dib), c.decoded) << c.name;
        EXPECT_EQ(dib.isEmpty(), !c.decoded) << c.name;
        if (c.decoded) {
            EXPECT_EQ(dib.width(), 13) << c.name;
            EXPECT_EQ(dib.height(), 7) << c.name;
        }
    }
}

TEST(Detection, TypesByFirstBytes) {
    struct Case {
        const char* name;
        Bytes head;
        int type;
    } cases[] = {
        {"seven bytes", {'B', 'M', 0, 0, 0, 0, 0}, UxImageInfo::unknown},
        {"bmp", {'B', 'M', 0, 0, 0, 0, 0, 0}, UxImageInfo::bmp},
        {"cg", {'G', 'Y', 'U', 0x1A, 0, 0, 0, 0}, UxImageInfo::cg},
        {"mcg", {'M', 'C', 'G', ' ', 0, 0, 0, 0}, UxImageInfo::mcg},
        {"png", {0x89, 'P', 'N', 'G', 0, 0, 0, 0}, UxImageInfo::png},
        {"jfif", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, 0}, UxImageInfo::jpeg},
        {"jpeg tables first", {0xFF, 0xD8, 0xFF, 0xDB, 0, 0, 0, 0}, UxImageInfo::jpeg},
        {"mpeg-1 pack", {0, 0, 1, 0xBA, 0x21, 0, 0, 0}, UxImageInfo::mpeg},
        {"mpeg-2 pack", {0, 0, 1, 0xBA, 0x44, 0, 0, 0}, UxImageInfo::unknown},
        {"other", {1, 2, 3, 4, 5, 6, 7, 8}, UxImageInfo::unknown},
    };
    // Detection needs eight bytes: the seven-byte "BM" head is unknown, while the same head with
    // one more byte is bmp. The two pack heads differ only in their fifth byte, and only the first
    // is taken as mpeg.
    for (const Case& c : cases)
        EXPECT_EQ(UxImageInfo::detect(c.head.data(), c.head.size()).type, c.type) << c.name;
}

// With the detailed flag a PNG's type says whether it is grey (64) or has
// alpha (128); grey with alpha counts as alpha.
TEST(Detection, DetailedPngTypes) {
    struct Case {
        BYTE colourType;
        int type;
    } cases[] = {{0, 68}, {3, 68}, {2, 4}, {4, 132}, {6, 132}};
    // The first 64 bytes of the PNG fixture hold its signature and image header; byte 25 is the
    // header's colour type.
    Bytes head = readFixture("rgb.png").bytes();
    head.resize(64);
    // Colour types 0 and 3 give 68, 2 gives 4, and 4 and 6 give 132; without the detailed flag,
    // every case is plain png.
    for (const Case& c : cases) {
        head[25] = c.colourType;
        EXPECT_EQ(UxImageInfo::detect(head.data(), head.size(), true).type, c.type)
            << int(c.colourType);
        EXPECT_EQ(UxImageInfo::detect(head.data(), head.size()).type, UxImageInfo::png);
    }
}

TEST(Detection, MpegProbeReadsOnlyTheBytesGiven) {
    Bytes stream{0, 0, 1, 0xBA, 0x21, 0, 0, 0, 0, 0, 0, 0};
    Bytes sequence{0, 0, 1, 0xB3, 0x14, 0x00, 0xF0};
    Bytes whole = stream;
    whole.insert(whole.end(), sequence.begin(), sequence.end());
    // The twelve pack bytes come first, so the sequence header starts at offset 12, and its bytes
    // give 320 by 240.
    UxImageInfo info = UxImageInfo::detect(whole.data(), whole.size());
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    // One byte short, the sequence header is incomplete: the type is still mpeg, but the width
    // stays 0.
    UxImageInfo cut = UxImageInfo::detect(whole.data(), whole.size() - 1);
    EXPECT_EQ(cut.type, UxImageInfo::mpeg);
    EXPECT_EQ(cut.width, 0);
}

TEST(Detection, SizesFromHeaders) {
    // core.bmp, compared with src8.png above, is read here for its header's depth of 8.
    EXPECT_EQ(readFixture("core.bmp").info().bits, 8);
    UxImageFile png = readFixture("rgb.png");
    EXPECT_EQ(png.info().width, 13);
    EXPECT_EQ(png.info().height, 7);
    EXPECT_EQ(readFixture("photo.jpg").info().width, 13);
}

TEST(Loading, SurfacesTakeColourAndAlpha) {
    UxImageFile file = readFixture("rgba.png");
    FCVSurface24 surface(false);
    ASSERT_TRUE(file.loadInto(surface));
    EXPECT_EQ(surface.width(), 13);
    ASSERT_NE(surface.alpha(), nullptr);
    // The surface's alpha plane holds the same values as the plane decoded from the file.
    EXPECT_EQ(surface.alpha()->row(3)[5], file.alpha().row(3)[5]);

    FCVSurface24 loaded(false);
    loaded.loadFile(fixture("rgba.png").c_str());
    EXPECT_EQ(loaded.width(), 13) << "surfaces read files through the image formats";

    UxImageFile missing;
    // A missing file fails read, and its type becomes unreadable rather than unknown.
    EXPECT_FALSE(missing.read(fixture("no-such-file.png").c_str()));
    EXPECT_EQ(missing.info().type, UxImageInfo::unreadable);
}

// 1- and 4-bit pictures take the grey ramp of 8-bit surfaces, each colour
// its nearest grey; 8-bit ones bring their own table.
TEST(Loading, FewColoursBecomeGreyOnEightBitSurfaces) {
    for (const char* name : {"one.bmp", "four.bmp"}) {
        UxImageFile file = readFixture(name);
        ASSERT_TRUE(file.decodeDib()) << name;
        FCVSurface surface;
        ASSERT_TRUE(file.loadInto(surface)) << name;
        for (int i = 0; i < 256; ++i) {
            const RGBQUAD& entry = surface.colors()[i];
            ASSERT_TRUE(entry.rgbRed == i && entry.rgbGreen == i && entry.rgbBlue == i)
                << name << " entry " << i;
        }
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x) {
                RGBQUAD c = file.colour().colorAt(x, y);
                // Each pixel is the rounded mean of the colour's channels: yellow (255, 255, 0)
                // gives (255 + 255 + 0 + 1) / 3 = 170.
                EXPECT_EQ(surface.pixel(x, y), (c.rgbRed + c.rgbGreen + c.rgbBlue + 1) / 3)
                    << name << " " << x << "," << y;
            }
    }
    UxImageFile eight = readFixture("eight.bmp");
    FCVSurface surface;
    ASSERT_TRUE(eight.loadInto(surface));
    // The 8-bit table is copied whole: all 256 entries of 4 bytes match.
    EXPECT_EQ(std::memcmp(surface.colors(), eight.colour().colors(), 4 * 256), 0);
}

// A 32-bit surface reads the picture where the file stands, inside a larger
// data file, and leaves the position there.
TEST(Loading, PicturesFromTheFilePosition) {
    Bytes png = readFixture("rgb.png").bytes();
    FCFile file;
    file.attach(new UxMemFile("data.bin"));
    file.write("head", 4);
    file.write(png.data(), DWORD(png.size()));
    file.seek(FILE_BEGIN, 4);
    FCVSurface24 surface(false);
    surface.load(file);
    EXPECT_EQ(surface.width(), 13);
    EXPECT_EQ(surface.height(), 7);
    // seek with FILE_CURRENT and 0 returns the position, which is still 4 after loading.
    EXPECT_EQ(file.seek(FILE_CURRENT, 0), 4u);
    UxImageFile source = readFixture("rgb.png");
    ASSERT_TRUE(source.decodeDib());
    RGBQUAD c = source.colour().colorAt(3, 2);
    // pixel() on the surface returns the same RGB() value as the source's colour at (3, 2).
    EXPECT_EQ(surface.pixel(3, 2), RGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
}

TEST(Loading, CgAlphaKeepsItsKindOnEightBitSurfaces) {
    FCDib colour;
    colour.create(4, 2, 8);
    FCDib alpha;
    alpha.create(4, 2, 8);
    alpha.row(1)[3] = 200;
    for (bool bytes : {false, true}) {
        // The bool argument chooses the alpha kind that the surface must report back through
        // kAlphaBytes.
        Bytes file = UxCgReader::encode(colour, &alpha, 2, -1, bytes);
        UxImageFile image;
        image.assign(file.data(), file.size());
        FCVSurface surface;
        ASSERT_TRUE(image.loadInto(surface));
        ASSERT_NE(surface.alpha(), nullptr);
        EXPECT_EQ(surface.alpha()->row(1)[3], 200) << "copied unchanged";
        EXPECT_EQ((surface.alphaFlags() & FCVSurface::kAlphaBytes) != 0, bytes);
    }
}

TEST(Loading, CgWithoutPixelsBecomesThePlaceholder) {
    Bytes file(36, 0);
    std::memcpy(file.data(), "GYU\x1A", 4);
    file[16] = 10; // width 10, height 0: the placeholder's own size
    UxImageFile image;
    image.assign(file.data(), file.size());
    FCVSurface24 surface(false);
    // loadInto reports failure but still gives the surface a 320 by 240 placeholder, whose first
    // column reads 255, 0 and 255 at rows 0, 1 and 3.
    EXPECT_FALSE(image.loadInto(surface));
    EXPECT_EQ(surface.width(), 320);
    EXPECT_EQ(surface.height(), 240);
    EXPECT_EQ(surface.row(0)[0], 255);
    EXPECT_EQ(surface.row(1)[0], 0);
    EXPECT_EQ(surface.row(3)[0], 255);
}

} // namespace
