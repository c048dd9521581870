// Surfaces: memory layout, colour tables, alpha planes, conversions from
// packed bitmaps, records and BMP output.
#include "foundation/FCFile.h"
#include "platform/files/Path.h"
#include "surface/FCDib.h"
#include "surface/FCPalette.h"
#include "surface/FCSurfaceReader.h"
#include "surface/FCVSurface.h"
#include "surface/FCVSurface24.h"
#include "tests/surface/SurfacePixels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The process id and the name keep concurrent runs and separate tests apart; SurfaceFiles deletes
// each such path afterwards.
std::string temporaryPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("lumivex-surface-") + std::to_string(::getpid()) + "-" + name))
        .string();
}

// The system names files Windows-style.
std::string systemPath(const std::string& posixPath) {
    return platform::toWindowsPath(posixPath);
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
std::vector<BYTE> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// An ASSERT inside this void helper ends only the helper, not the calling test. Writing uses
// CREATE_ALWAYS, so an existing file is replaced; reading needs the file to exist already.
void openFile(FCFile& file, const std::string& path, bool write) {
    ASSERT_EQ(0, file.open(systemPath(path).c_str(), write ? CREATE_ALWAYS : OPEN_EXISTING,
                           write ? GENERIC_WRITE : GENERIC_READ, 0, FILE_ATTRIBUTE_NORMAL, true));
}

TEST(FCVSurface, RowsArePaddedToFourBytesAndStoredBottomUp) {
    // Three one-byte pixels round up to a four-byte stride. The padding byte is 0, while the
    // pixels take the fill value 7.
    FCVSurface surface(3, 2, 7);
    EXPECT_EQ(4, surface.stride());
    EXPECT_EQ(surface.bits() + 4, surface.row(0)); // the top row is stored last
    const BYTE expected[8] = {7, 7, 7, 0, 7, 7, 7, 0};
    EXPECT_EQ(0, std::memcmp(expected, surface.bits(), 8));
    EXPECT_EQ(255, surface.colors()[255].rgbRed); // grey ramp
}

TEST(FCVSurface, ColourTableOperations) {
    FCVSurface surface(4, 4);
    RGBQUAD table[256];
    for (int i = 0; i < 256; ++i) {
        table[i] = {1, 2, 3, 0};
    }
    // Start 250 with count 10 reaches past the 256 entries, so only 250 to 255 change and 249
    // keeps its grey value.
    surface.setColors(table, 250, 10);
    EXPECT_EQ(249, surface.colors()[249].rgbBlue);
    for (int i = 250; i < 256; ++i) {
        EXPECT_EQ(1, surface.colors()[i].rgbBlue) << i;
    }
    // setColor takes red, green, blue and stores them in RGBQUAD's blue-first order, so blue holds
    // 30.
    surface.setColor(300, 9, 9, 9); // ignored
    surface.setColor(3, 10, 20, 30);
    EXPECT_EQ((RGBQUAD{30, 20, 10, 0}).rgbBlue, surface.appliedColors()[3].rgbBlue);

    // A fade changes only the table in use until its last step stores it.
    RGBQUAD black[256] = {};
    surface.greyPalette(false);
    // Step 1 of 2 towards black halves entry 200 to 100 in the applied table, while colors() still
    // reports 200.
    surface.fadePalette(black, 1, 2, true);
    EXPECT_EQ(200, surface.colors()[200].rgbRed);
    EXPECT_EQ(100, surface.appliedColors()[200].rgbRed);
    surface.fadePalette(black, 2, 2, true);
    EXPECT_EQ(0, surface.colors()[200].rgbRed);

    surface.greyPalette(true);
    EXPECT_EQ(128, surface.colors()[1].rgbRed);
    EXPECT_EQ(0, surface.colors()[1].rgbBlue);
    EXPECT_EQ(100, surface.colors()[100].rgbGreen);
}

TEST(FCPalette, TakesTheColourTableInRedGreenBlueOrder) {
    FCVSurface surface(1, 1);
    surface.setColor(7, 10, 20, 30);
    // FCPalette converts the blue-first RGBQUAD table into red-first entries; entry 200 still
    // holds the default grey ramp.
    FCPalette palette(surface.colors());
    EXPECT_EQ(10, palette[7].peRed);
    EXPECT_EQ(30, palette[7].peBlue);
    EXPECT_EQ(200, palette.entries()[200].peGreen);
}

TEST(FCVSurface, BlendPaletteStepsBetweenTables) {
    FCVSurface surface(1, 1);
    RGBQUAD from[256] = {}, to[256];
    for (RGBQUAD& c : to) {
        c = {100, 200, 30, 0};
    }
    // Step 1 of 3 from 0 gives 100 / 3 = 33 and 200 / 3 = 66, truncated. Step 5 is past the end
    // and gives the full 200, and zero steps changes nothing.
    surface.blendPalette(from, to, 1, 3);
    EXPECT_EQ(33, surface.colors()[0].rgbBlue);
    EXPECT_EQ(66, surface.colors()[0].rgbGreen);
    surface.blendPalette(from, to, 5, 3);
    EXPECT_EQ(200, surface.colors()[0].rgbGreen);
    surface.blendPalette(from, from, 1, 0); // no steps: nothing
    EXPECT_EQ(200, surface.colors()[0].rgbGreen);
}

// A 7 x 5 picture of index 5 with opaque pixels: a lone one at (1, 1) and a
// 3 x 3 block at (3, 1)-(5, 3).
TEST(FCVSurface, CreateAlphaTracesEdges) {
    // Judging by the blocks the comment above describes, fill takes the index, then x, y, width
    // and height. kTopLeftKey makes index 5, the colour at (0, 0), the transparent key.
    FCVSurface surface(7, 5, 5);
    surface.fill(1, 1, 1, 1, 1);
    surface.fill(2, 3, 1, 3, 3);
    surface.createAlpha(FCVSurface::kTopLeftKey, false, 0);
    const FCVSurface& alpha = *surface.alpha();
    EXPECT_EQ(0, alpha.pixel(0, 0));  // keyed: keeps the fill
    EXPECT_EQ(4, alpha.pixel(1, 1));  // lone pixel
    EXPECT_EQ(4, alpha.pixel(3, 1));  // corner: two transparent neighbours
    EXPECT_EQ(8, alpha.pixel(4, 1));  // one transparent neighbour
    EXPECT_EQ(12, alpha.pixel(4, 2)); // centre beside edge pixels
    // With false as the second argument, kAlphaBytes stays clear; the border test below passes
    // true and finds it set.
    EXPECT_EQ(0u, surface.alphaFlags() & FCVSurface::kAlphaBytes);
}

TEST(FCVSurface, CreateAlphaCountsTheBorderAsOpaque) {
    // A 3 x 3 of index 9 with the centre set to the key 5. Corner (0, 0) touches the centre only
    // diagonally and gets 12; edge (1, 0) touches it directly and gets 8.
    FCVSurface surface(3, 3, 9);
    surface.fill(5, 1, 1, 1, 1);
    surface.createAlpha(5, true, 0);
    EXPECT_EQ(12, surface.alpha()->pixel(0, 0)); // the border is no transparent neighbour
    EXPECT_EQ(8, surface.alpha()->pixel(1, 0));  // next to the keyed centre
    EXPECT_EQ(0, surface.alpha()->pixel(1, 1));
    EXPECT_NE(0u, surface.alphaFlags() & FCVSurface::kAlphaBytes);
}

TEST(FCVSurface, SetFromDibConvertsEveryDepth) {
    FCVSurface surface;
    // A default FCDib converts to the placeholder: 32 x 32 of index 0, whose colour is pure blue.
    surface.setFromDib(FCDib(), 0); // the placeholder: 32 x 32 of blue index 0
    EXPECT_EQ(32, surface.width());
    EXPECT_EQ(0, surface.pixel(5, 5));
    EXPECT_EQ(255, surface.colors()[0].rgbBlue);
    EXPECT_EQ(0, surface.colors()[0].rgbRed);

    FCDib colour;
    colour.create(3, 1, 24);
    // Bytes are blue, green, red per pixel. The third pixel has blue 0, green 200 and red 100, so
    // (30200 + 7700) / 256 = 148; the dark grey of 10 comes out 0.
    const BYTE pixels[9] = {255, 255, 255, 10, 10, 10, 0, 200, 100};
    std::memcpy(colour.bits(), pixels, 9);
    surface.setFromDib(colour, 0);
    EXPECT_EQ(255, surface.pixel(0, 0)); // white
    EXPECT_EQ(0, surface.pixel(1, 0));   // very dark grey
    EXPECT_EQ((151 * 200 + 77 * 100) / 256, surface.pixel(2, 0));

    FCDib indexed;
    // An 8-bit bitmap keeps its indices and its table. Colour entry {1, 2, 3} is blue-first, so
    // red reads 3, and untouched pixels read 0.
    indexed.create(2, 2, 8);
    indexed.colors()[4] = {1, 2, 3, 0};
    indexed.row(0)[1] = 4;
    surface.setFromDib(indexed, 0);
    EXPECT_EQ(4, surface.pixel(1, 0));
    EXPECT_EQ(0, surface.pixel(1, 1));
    EXPECT_EQ(3, surface.colors()[4].rgbRed);
}

TEST(FCVSurface24, SetFromDibAndPlaceholder) {
    FCVSurface24 surface;
    surface.setFromDib(FCDib(), 0);
    EXPECT_EQ(32, surface.width());
    EXPECT_EQ(RGB(0, 0, 255), surface.pixel(31, 31));

    FCDib indexed;
    indexed.create(2, 1, 8);
    indexed.colors()[7] = {10, 20, 30, 99};
    indexed.row(0)[1] = 7;
    surface.setFromDib(indexed, 0);
    EXPECT_EQ(RGB(30, 20, 10), surface.pixel(1, 0));
    // Byte 7 of the row is the fourth byte of pixel 1, which the conversion sets to 0 rather than
    // copying 99.
    EXPECT_EQ(0, surface.row(0)[7]); // the fourth byte is 0
}

TEST(FCDib, RejectsPackedBitmapsThatAreTooShort) {
    FCDib dib;
    // A 4 x 4 32-bit bitmap needs 64 pixel bytes after its 40-byte header. One byte short is
    // refused and leaves the bitmap empty; the exact size is accepted.
    BITMAPINFOHEADER header = {40, 4, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<BYTE> packed(40 + 63);
    std::memcpy(packed.data(), &header, 40);
    EXPECT_FALSE(dib.setPacked(packed.data(), packed.size()));
    EXPECT_TRUE(dib.isEmpty());
    packed.resize(40 + 64);
    EXPECT_TRUE(dib.setPacked(packed.data(), packed.size()));
    EXPECT_EQ(64u, dib.pixelSize());
}

class SurfaceFiles : public ::testing::Test {
protected:
    // Removes every path handed out, including names reserved only so that the .bmp files saveBmp
    // writes get removed too. A path never created just makes remove fail.
    void TearDown() override {
        for (const std::string& p : paths) {
            std::remove(p.c_str());
        }
    }
    std::string path(const char* name) {
        paths.push_back(temporaryPath(name));
        return paths.back();
    }
    std::vector<std::string> paths;
};

TEST_F(SurfaceFiles, RecordsRoundTrip) {
    const std::string name = path("records");
    FCVSurface indexed(5, 3, 2);
    indexed.setColor(2, 1, 2, 3);
    indexed.row(1)[4] = 9;
    FCVSurface24 colour(3, 2);
    colour.setPixel(2, 1, RGB(7, 8, 9));
    {
        FCFile file;
        openFile(file, name, true);
        indexed.write(file);
        colour.write(file);
    }
    FCFile file;
    openFile(file, name, false);
    FCVSurface24 wrongKind;
    // A 24-bit read of the 8-bit record fails without moving the file or changing the surface. The
    // width stays 16, and the indexed read that follows starts at that same record.
    EXPECT_FALSE(wrongKind.read(file)); // the next record is an 8-bit one
    EXPECT_EQ(0u, file.seek(1, 0));
    EXPECT_EQ(16, wrongKind.width());
    FCVSurface readIndexed;
    ASSERT_TRUE(readIndexed.read(file));
    EXPECT_EQ(5, readIndexed.width());
    EXPECT_EQ(9, readIndexed.pixel(4, 1));
    // Pixel (0, 0) keeps the fill index 2, and entry 2 keeps the red 1 given by setColor.
    EXPECT_EQ(2, readIndexed.pixel(0, 0));
    EXPECT_EQ(1, readIndexed.colors()[2].rgbRed);
    FCVSurface24 readColour;
    ASSERT_TRUE(readColour.read(file));
    EXPECT_EQ(RGB(7, 8, 9), readColour.pixel(2, 1));
}

TEST_F(SurfaceFiles, TruncatedRecordChangesNothing) {
    const std::string name = path("truncated");
    {
        FCFile file;
        openFile(file, name, true);
        FCVSurface24(40, 40).write(file);
    }
    // Cutting one byte off the 40 x 40 record is enough for the read to fail, and the 2 x 2
    // surface and the file position stay as they were.
    std::filesystem::resize_file(name, std::filesystem::file_size(name) - 1);
    FCFile file;
    openFile(file, name, false);
    FCVSurface24 surface(2, 2);
    EXPECT_FALSE(surface.read(file));
    EXPECT_EQ(0u, file.seek(1, 0));
    EXPECT_EQ(2, surface.width());
}

// Records whose header is damaged are refused without touching anything.
TEST_F(SurfaceFiles, DamagedRecordHeadersAreRefused) {
    struct Damage {
        const char* what;
        LONG width, height;
        WORD bits;
        DWORD colours;
    };
    // Each case alters header fields of a valid 4 x 4 record: an 8-bit depth, zero or negative
    // sizes, both sizes at 0x7FFFFFFF, or a height needing more pixel bytes than the file holds.
    const Damage damages[] = {
        {"wrong depth", 4, 4, 8, 0},      {"no width", 0, 4, 32, 0},
        {"negative width", -4, 4, 32, 0}, {"huge", 0x7FFFFFFF, 0x7FFFFFFF, 32, 0},
        {"no height", 4, 0, 32, 0},       {"pixels beyond the file", 4, 400, 32, 0}};
    for (const Damage& d : damages) {
        const std::string name = path("damaged");
        {
            FCFile file;
            openFile(file, name, true);
            FCVSurface24 whole(4, 4);
            whole.write(file);
        }
        std::vector<BYTE> bytes = fileBytes(name);
        // The header follows the string record of the signature: 12 + 13 bytes.
        BITMAPINFOHEADER header;
        std::memcpy(&header, &bytes[25], sizeof header);
        header.biWidth = d.width;
        header.biHeight = d.height;
        header.biBitCount = d.bits;
        header.biClrUsed = d.colours;
        std::memcpy(&bytes[25], &header, sizeof header);
        std::ofstream(name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        FCFile file;
        openFile(file, name, false);
        // The 2 x 3 surface shows whether a refused read changed anything: its height must stay 3.
        FCVSurface24 surface(2, 3);
        EXPECT_FALSE(surface.read(file)) << d.what;
        EXPECT_EQ(0u, file.seek(1, 0)) << d.what;
        EXPECT_EQ(3, surface.height()) << d.what;
    }
}

TEST_F(SurfaceFiles, BmpFilesHaveTheStatedLayout) {
    const std::string base = path("picture");
    path("picture.bmp");
    FCVSurface24 colour(3, 2);
    colour.setPixel(0, 0, RGB(1, 2, 3)); // top-left
    colour.saveBmp(systemPath(base).c_str());
    std::vector<BYTE> bmp = fileBytes(base + ".bmp");
    // Three 24-bit pixels take 9 bytes, padded to 12, so two rows plus 54 header bytes make 78.
    // bmp[2] holds the low byte of that size, bmp[10] the pixel offset 54 and bmp[28] the depth
    // 24.
    ASSERT_EQ(54u + 12 * 2, bmp.size()); // rows of 9 bytes padded to 12
    EXPECT_EQ('B', bmp[0]);
    EXPECT_EQ(78, bmp[2]);
    EXPECT_EQ(54, bmp[10]);
    EXPECT_EQ(24, bmp[14 + 14]);
    const BYTE topRow[12] = {3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // RGB(1, 2, 3) is saved blue-first as 3, 2, 1 at the start of the second stored row, since the
    // top row comes last.
    EXPECT_EQ(0, std::memcmp(topRow, &bmp[54 + 12], 12)); // stored last

    FCVSurface indexed(3, 2, 4);
    indexed.saveBmp(systemPath(base).c_str());
    bmp = fileBytes(base + ".bmp");
    // The 8-bit file adds a 1024-byte colour table, so pixels start at 1078, whose low byte 54
    // sits at bmp[10]. Rows of 3 indices pad to 4, giving 8 pixel bytes.
    ASSERT_EQ(1078u + 8, bmp.size());
    EXPECT_EQ(1078 % 256, bmp[10]);
    EXPECT_EQ(4, bmp[1078]);
    EXPECT_EQ(0, bmp[1078 + 3]);
}

// A BMP file read back as a packed bitmap gives the picture again.
TEST_F(SurfaceFiles, BmpFilesReadBack) {
    const std::string base = path("readback");
    path("readback.bmp");
    FCVSurface24 colour(5, 3);
    randomise(colour, 12);
    colour.saveBmp(systemPath(base).c_str());
    std::vector<BYTE> bmp = fileBytes(base + ".bmp");
    FCDib dib;
    // Skipping the 14-byte file header leaves a packed bitmap: info header, any colour table, then
    // pixels.
    ASSERT_TRUE(dib.setPacked(bmp.data() + 14, bmp.size() - 14));
    FCVSurface24 again;
    again.setFromDib(dib, 0);
    EXPECT_EQ(pixelsOf(colour), pixelsOf(again));

    // Seven indices per row exercise padding to 8, and the table entry set before saving must
    // survive the round trip.
    FCVSurface indexed(7, 2, -1);
    randomise(indexed, 13);
    indexed.setColor(3, 9, 8, 7);
    indexed.saveBmp(systemPath(base).c_str());
    bmp = fileBytes(base + ".bmp");
    ASSERT_TRUE(dib.setPacked(bmp.data() + 14, bmp.size() - 14));
    FCVSurface back;
    back.setFromDib(dib, 0);
    EXPECT_EQ(pixelsOf(indexed), pixelsOf(back));
    EXPECT_EQ(9, back.colors()[3].rgbRed);
}

// Whether row is the source rotated left by some number of bytes r: the
// byte at r moved to the start. pixelBytes of each group are compared
// (3 of 4 for rows saved from 32 to 24 bits).
bool isRotation(const BYTE* row, const BYTE* source, int sourceBytes, int group, int kept) {
    // Tries every shift r. Row is read sequentially, one byte for each source byte whose position
    // in its group is below kept. For 8 pixels of 4 bytes with kept 3, that is 24 row bytes for 32
    // source bytes. r = 0 accepts an unrotated row.
    for (int r = 0; r < sourceBytes; ++r) {
        bool same = true;
        for (int i = 0, o = 0; i < sourceBytes && same; ++i) {
            if (i % group < kept) {
                same = row[o++] == source[(i + r) % sourceBytes];
            }
        }
        if (same) {
            return true;
        }
    }
    return false;
}

// The saved rows are the surface's rows rotated and (8-bit keys from
// 0x10000) shuffled; the surface itself is never changed.
TEST_F(SurfaceFiles, ScrambledBmpLeavesTheSurfaceAlone) {
    const std::string base = path("scrambled");
    path("scrambled.bmp");
    FCVSurface24 colour(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Red and green vary with x and y, so every pixel has a distinct colour.
            colour.setPixel(x, y, RGB(x * 30 + 1, y * 30 + 1, 7 + x + 8 * y));
        }
    }
    // A copy of the 8 x 8 x 4 pixel bytes, kept to check later that the scrambled saves left the
    // surface unchanged.
    std::vector<BYTE> before(colour.bits(), colour.bits() + 8 * 8 * 4);
    colour.saveBmp(systemPath(base).c_str());
    std::vector<BYTE> plain = fileBytes(base + ".bmp");
    colour.saveScrambledBmp(systemPath(base).c_str(), 70000); // beyond the keys: unscrambled
    EXPECT_EQ(plain, fileBytes(base + ".bmp"));
    colour.saveScrambledBmp(systemPath(base).c_str(), 1234);
    std::vector<BYTE> scrambled = fileBytes(base + ".bmp");
    ASSERT_EQ(plain.size(), scrambled.size());
    EXPECT_NE(plain, scrambled);
    for (int y = 0; y < 8; ++y) {
        // Rows are stored bottom-up at 24 bytes each: 8 pixels of 3 bytes need no padding.
        const BYTE* saved = &scrambled[54 + 24 * (7 - y)];
        EXPECT_TRUE(isRotation(saved, colour.row(y), 32, 4, 3)) << "row " << y;
    }
    EXPECT_EQ(0, std::memcmp(before.data(), colour.bits(), before.size()));

    FCVSurface indexed(16, 16, -1);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Index x + 16 * y gives each pixel a distinct value. It also lets saved[0] / 16 name
            // the source row, since a rotation stays within one row's 16 values.
            indexed.row(y)[x] = BYTE(x + 16 * y);
        }
    }
    indexed.saveBmp(systemPath(base).c_str());
    plain = fileBytes(base + ".bmp");
    const struct {
        int key;
        bool rotated;
        bool shuffled;
    } cases[] = {{0x1234, true, false}, {0x10005, false, true}, {0x20077, true, true}};
    for (const auto& c : cases) {
        indexed.saveScrambledBmp(systemPath(base).c_str(), c.key);
        scrambled = fileBytes(base + ".bmp");
        ASSERT_EQ(plain.size(), scrambled.size()) << c.key;
        // Only pixel bytes may differ: the 1078 bytes of headers and colour table must match the
        // plain save.
        EXPECT_EQ(0, std::memcmp(plain.data(), scrambled.data(), 1078)) << "header and colours";
        std::vector<bool> used(16, false);
        int moved = 0;
        for (int y = 0; y < 16; ++y) {
            const BYTE* saved = &scrambled[1078 + 16 * (15 - y)];
            // Every row holds the 16 values of one source row.
            int source = saved[0] / 16;
            // used makes the saved rows a permutation of the source rows, with each source row
            // appearing once.
            ASSERT_FALSE(used[source]) << c.key << " row " << y;
            used[source] = true;
            moved += source != y;
            if (c.rotated) {
                EXPECT_TRUE(isRotation(saved, indexed.row(source), 16, 1, 1)) << c.key;
            } else {
                EXPECT_EQ(0, std::memcmp(saved, indexed.row(source), 16)) << c.key;
            }
        }
        // The count of moved rows shows whether the order changed, which must agree with the
        // expected shuffle.
        EXPECT_EQ(moved > 0, c.shuffled) << c.key;
        EXPECT_NE(plain, scrambled) << c.key;
    }
    // Index 1 + 16 = 17 at (1, 1) shows the surface itself was not changed.
    EXPECT_EQ(17, indexed.pixel(1, 1));
}

} // namespace

namespace {

// Reads "fake:" paths as 5 x 4 pictures.
class FakeReader : public FCSurfaceReader {
public:
    bool read(const char* path, FCVSurface& target, int, int) override {
        // The comma expression runs create and then yields true. Other paths return false without
        // touching the target.
        return claims(path) && (target.create(5, 4, 1), true);
    }
    bool read(const char* path, FCVSurface24& target, int, int) override {
        return claims(path) && (target.create(5, 4), true);
    }

private:
    static bool claims(const char* path) { return std::strncmp(path, "fake:", 5) == 0; }
};

TEST(FCSurfaceReader, InstalledReadersLoadAndUnreadableFilesGiveThePlaceholder) {
    FakeReader reader;
    // Installed readers serve loadFile for both kinds of surface. After remove, the same path is
    // unreadable and gives the 32 x 32 blue placeholder.
    FCSurfaceReader::install(&reader);
    FCVSurface indexed;
    indexed.loadFile("fake:picture");
    EXPECT_EQ(5, indexed.width());
    FCVSurface24 colour;
    colour.loadFile("fake:picture");
    EXPECT_EQ(4, colour.height());
    FCSurfaceReader::remove(&reader);

    colour.loadFile("fake:picture");
    EXPECT_EQ(32, colour.width());
    EXPECT_EQ(RGB(0, 0, 255), colour.pixel(0, 0));
}

// The layer code keeps the area it changed in the surface until it clears it.
TEST(Surface, DirtyRectangleStartsEmptyAndKeepsWhatIsSet) {
    FCVSurface surface(8, 8);
    EXPECT_TRUE(surface.dirtyRect().isEmpty());
    // The rectangle is kept as given: right 5 and bottom 6 read back unchanged.
    surface.setDirtyRect(FCRect(1, 2, 5, 6));
    EXPECT_EQ(surface.dirtyRect().right, 5);
    EXPECT_EQ(surface.dirtyRect().bottom, 6);
    surface.clearDirtyRect();
    EXPECT_TRUE(surface.dirtyRect().isEmpty());
}

} // namespace
