/*
 * Checks that cursor files built in memory decode into ARGB images with their size and hotspot,
 * that palette indices past the colour table come out black, that damaged or non-cursor bytes are
 * refused, and that FCCursor loads such a file from disk. The helpers write every header by hand
 * in little-endian order: a 6-byte directory header, one 16-byte entry whose image offset is 22,
 * then a 40-byte bitmap header, an optional palette, the colour rows and the AND mask rows. Both
 * sets of rows are stored bottom-up and padded to 4 bytes.
 */
#include "app/window/FCCursor.h"
#include "platform/window/WindowCursor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Appends the low `bytes` bytes of value, least significant first; put(s, 0x0102, 2) appends 0x02
// then 0x01.
void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += char(value >> (8 * i));
    }
}

// A cursor file with one bitmap image: rows top-down as pixel values (palette
// indices for 1 bit, 0xRRGGBB for 24 bits) and mask bits (1: transparent).
std::string cursorFile(int width, int bits, const std::vector<std::vector<std::uint32_t>>& rows,
                       const std::vector<std::vector<int>>& mask, POINT hotspot) {
    const int height = int(rows.size());
    std::string image;
    put(image, 40, 4);
    put(image, width, 4);
    // The bitmap height is doubled because it covers the colour rows and the mask rows stacked
    // together.
    put(image, height * 2, 4);
    put(image, 1, 2);
    put(image, bits, 2);
    // The remaining six header fields stay zero, so the palette size follows from the bit count
    // alone.
    for (int i = 0; i < 6; ++i) {
        put(image, 0, 4);
    }
    // The 1-bit palette maps index 0 to black and index 1 to white.
    if (bits == 1) {
        put(image, 0x000000, 4);
        put(image, 0xFFFFFF, 4);
    }
    // The 40-byte header and the 8-byte palette are multiples of 4, so padding the whole buffer
    // also pads each row to a 4-byte boundary.
    const auto pad = [&] {
        while (image.size() % 4) {
            image += '\0';
        }
    };
    // 24-bit pixels are written as three bytes, low first, which stores 0xFF0000 as blue 00, green
    // 00, red FF.
    for (int y = height - 1; y >= 0; --y) {
        unsigned byte = 0;
        for (int x = 0; x < width; ++x) {
            if (bits == 24) {
                put(image, rows[y][x], 3);
            } else {
                // Pixel x sets bit 7 - x of a single byte, so 1-bit rows built here hold at most 8
                // pixels.
                byte |= rows[y][x] << (7 - x);
            }
        }
        if (bits == 1) {
            image += char(byte);
        }
        pad();
    }
    // The mask is always 1 bit per pixel, whatever the colour depth.
    for (int y = height - 1; y >= 0; --y) {
        unsigned byte = 0;
        for (int x = 0; x < width; ++x) {
            byte |= unsigned(mask[y][x]) << (7 - x);
        }
        image += char(byte);
        pad();
    }
    std::string file;
    // The directory header holds reserved 0, type 2 and one image; the entry holds width, height,
    // two zero bytes, the hotspot, the image size and offset 22 (6 + 16).
    put(file, 0, 2);
    put(file, 2, 2);
    put(file, 1, 2);
    put(file, width, 1);
    put(file, height, 1);
    put(file, 0, 2);
    put(file, hotspot.x, 2);
    put(file, hotspot.y, 2);
    put(file, std::uint32_t(image.size()), 4);
    put(file, 22, 4);
    return file + image;
}

// The colour cursor's only masked pixel is the bottom-right one, so it alone gets alpha 0. The
// mono row {1, 0} decodes to white and then black through the palette. Its hotspot x of 5 lies in
// a 2-wide image and is expected back as 1, the last column.
TEST(WindowCursor, BitmapCursorsWithTheirMasks) {
    platform::CursorImage image;
    const std::string colour =
        cursorFile(2, 24, {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}}, {{0, 0}, {0, 1}}, {1, 0});
    ASSERT_TRUE(platform::readCursorFile(colour, image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.hotspot.x, 1);
    EXPECT_EQ(image.argb,
              (std::vector<std::uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00FFFFFF}));

    const std::string mono = cursorFile(2, 1, {{1, 0}}, {{0, 0}}, {5, 5});
    ASSERT_TRUE(platform::readCursorFile(mono, image));
    EXPECT_EQ(image.argb, (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFF000000}));
    EXPECT_EQ(image.hotspot.x, 1) << "a hotspot outside the image is kept inside";
}

// A 1 x 1 cursor of 8 bits whose table has two entries (red, green) and
// whose pixel is index, followed by trailing bytes of the file.
std::string eightBitCursor(unsigned index, const std::string& trailing) {
    std::string image;
    put(image, 40, 4);
    put(image, 1, 4);
    put(image, 2, 4);
    put(image, 1, 2);
    put(image, 8, 2);
    // These four zeros are the compression, image size and the two resolutions; the colour count
    // that follows limits the table to two entries.
    for (int i = 0; i < 4; ++i) {
        put(image, 0, 4);
    }
    put(image, 2, 4); // colours used
    put(image, 0, 4);
    put(image, 0xFF0000, 4);
    put(image, 0x00FF00, 4);
    put(image, index, 4); // the pixel and its row padding
    put(image, 0, 4);     // the AND mask: opaque
    std::string file;
    // Type 2 with one image, a 1 x 1 entry, two zero bytes, then four zero bytes for the hotspot
    // (0, 0).
    for (std::uint32_t value : {0u, 2u, 1u}) {
        put(file, value, 2);
    }
    put(file, 1, 1);
    put(file, 1, 1);
    put(file, 0, 2);
    put(file, 0, 4);
    put(file, std::uint32_t(image.size()), 4);
    put(file, 22, 4);
    return file + image + trailing;
}

// The last case puts index 255 inside the file's bytes. Black is expected anyway, so the lookup
// must be bounded by the declared colour count, not by the file's length.
TEST(WindowCursor, IndicesBeyondTheColourTableAreBlack) {
    const struct {
        unsigned index;
        std::string trailing;
        std::uint32_t colour;
    } cases[] = {
        {1, "", 0xFF00FF00},                          // the last entry of the table
        {2, "", 0xFF000000},                          // just beyond it
        {255, "", 0xFF000000},                        // far beyond the end of the file
        {255, std::string(2048, '\x7F'), 0xFF000000}, // beyond the table, inside the file
    };
    for (const auto& c : cases) {
        platform::CursorImage image;
        ASSERT_TRUE(platform::readCursorFile(eightBitCursor(c.index, c.trailing), image));
        EXPECT_EQ(image.argb, std::vector<std::uint32_t>{c.colour}) << c.index;
    }
}

TEST(WindowCursor, DamagedFilesAreRefused) {
    const std::string good = cursorFile(2, 24, {{1, 2}}, {{0, 0}}, {0, 0});
    std::string icon = good;
    icon[2] = 1; // an icon, not a cursor
    std::string badBits = good;
    // Byte 22 + 14 is the low byte of the bits-per-pixel field (4 + 4 + 4 + 2 bytes into the
    // bitmap header).
    badBits[22 + 14] = 7;
    std::string farOffset = good;
    // Byte 18 is the lowest byte of the entry's image offset (6 + 12), which now points past the
    // end of the data.
    farOffset[18] = char(0xFF);
    // The cases are: empty input, 5 bytes (shorter than the directory header), an image cut short
    // by 3 bytes, the icon, the bad bit count and the far offset.
    const std::string cases[] = {"",   good.substr(0, 5), good.substr(0, good.size() - 3),
                                 icon, badBits,           farOffset};
    for (const std::string& bytes : cases) {
        platform::CursorImage image;
        EXPECT_FALSE(platform::readCursorFile(bytes, image)) << bytes.size();
    }
}

TEST(WindowCursor, FCCursorLoadsAFileAndReleasesIt) {
    const std::string path = ::testing::TempDir() + "lumivex-test.cur";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    const std::string bytes = cursorFile(2, 24, {{1, 2}}, {{0, 0}}, {0, 0});
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    FCCursor cursor;
    cursor.load(path.c_str());
    EXPECT_TRUE(cursor.isFromFile());
    ASSERT_NE(platform::cursorImage(cursor.handle()), nullptr);
    EXPECT_EQ(platform::cursorImage(cursor.handle())->width, 2);
    // The cursor is made current before it is released, so the release has to replace it.
    platform::setCursor(cursor.handle());
    cursor.release();
    EXPECT_FALSE(cursor.isFromFile());
    EXPECT_EQ(platform::getCursor(), platform::loadCursor(IDC_ARROW))
        << "freeing the current cursor brings back the arrow";
    std::remove(path.c_str());
}

} // namespace
