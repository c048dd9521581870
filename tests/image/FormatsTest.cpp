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
#include <vector>

#include <unistd.h>

namespace {

using Bytes = std::vector<BYTE>;

std::string fixture(const char* name) {
    return std::string(LUMIVEX_TEST_DATA) + "/image/" + name;
}

UxImageFile readFixture(const char* name) {
    UxImageFile file;
    EXPECT_TRUE(file.read(fixture(name).c_str())) << name;
    return file;
}

// The colour of every pixel, as the decoded bitmap shows it.
std::vector<RGBQUAD> coloursOf(const FCDib& dib) {
    std::vector<RGBQUAD> colours;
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
    if (a.size() != b.size() || a.empty())
        return false;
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
    for (const Case& c : cases)
        EXPECT_TRUE(sameColours(decodedColours(c.bmp), decodedColours(c.png), 0)) << c.bmp;
}

TEST(Bmp, RunLengthCompressionIsNotRead) {
    UxImageFile file = readFixture("rle8.bmp");
    EXPECT_EQ(file.info().type, UxImageInfo::bmp);
    EXPECT_FALSE(file.decodeDib());
}

TEST(Bmp, HostileSizesGiveNoImage) {
    UxImageFile good = readFixture("rgb24.bmp");
    Bytes bytes = good.bytes();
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
        EXPECT_TRUE(dib.isEmpty());
    }
}

TEST(Bmp, TopDownRowsAreTurned) {
    UxImageFile bottomUp = readFixture("rgb24.bmp");
    Bytes bytes = bottomUp.bytes();
    LONG height = -7;
    std::memcpy(bytes.data() + 22, &height, 4);
    FCDib flipped;
    ASSERT_TRUE(UxBmpReader::decode(bytes.data(), bytes.size(), flipped));
    ASSERT_TRUE(bottomUp.decodeDib());
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(std::memcmp(flipped.row(y), bottomUp.colour().row(6 - y), 39), 0);
}

TEST(Png, PaletteGreyAndAlphaPictures) {
    UxImageFile palette = readFixture("pal.png");
    ASSERT_TRUE(palette.decodeDib());
    EXPECT_EQ(palette.colour().bitCount(), 8);
    EXPECT_TRUE(sameColours(coloursOf(palette.colour()), decodedColours("src8.png"), 0));

    UxImageFile grey = readFixture("grey.png");
    ASSERT_TRUE(grey.decodeDib());
    EXPECT_EQ(grey.colour().bitCount(), 8);

    UxImageFile alpha = readFixture("rgba.png");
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
        const RGBQUAD& grey = surface.colors()[surface.row(0)[x]];
        EXPECT_TRUE(grey.rgbRed == grey.rgbGreen && grey.rgbGreen == grey.rgbBlue);
        greys.push_back(grey.rgbRed);
    }
    EXPECT_EQ(greys, (std::vector<int>{54, 182, 18, 255}));
    EXPECT_EQ(file.alphaKind(), UxImageInfo::alphaBytes);
}

TEST(Png, CorruptDataGivesNoImage) {
    Bytes bytes = readFixture("rgb.png").bytes();
    Bytes truncated(bytes.begin(), bytes.begin() + bytes.size() / 2);
    Bytes damaged = bytes;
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
    EXPECT_TRUE(sameColours(decodedColours("photo.jpg"), decodedColours("rgb.png"), 24));
    UxImageFile grey = readFixture("grey.jpg");
    ASSERT_TRUE(grey.decodeDib());
    EXPECT_EQ(grey.colour().bitCount(), 24);
    EXPECT_EQ(grey.info().width, 13);
    EXPECT_EQ(grey.info().height, 7);
}

TEST(Jpeg, CorruptDataReturnsInsteadOfEndingTheProcess) {
    Bytes bytes = readFixture("photo.jpg").bytes();
    Bytes cases[] = {
        Bytes(bytes.begin(), bytes.begin() + 20),
        Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2),
        Bytes{0xFF, 0xD8, 0xFF, 0xDB, 0, 0, 0, 0, 0, 0},
    };
    for (const Bytes& file : cases) {
        FCDib dib;
        UxJpegReader::decode(file.data(), file.size(), dib);
        SUCCEED();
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
    for (const Case& c : cases)
        EXPECT_EQ(UxImageInfo::detect(c.head.data(), c.head.size()).type, c.type) << c.name;
}

TEST(Detection, MpegProbeReadsOnlyTheBytesGiven) {
    Bytes stream{0, 0, 1, 0xBA, 0x21, 0, 0, 0, 0, 0, 0, 0};
    Bytes sequence{0, 0, 1, 0xB3, 0x14, 0x00, 0xF0};
    Bytes whole = stream;
    whole.insert(whole.end(), sequence.begin(), sequence.end());
    UxImageInfo info = UxImageInfo::detect(whole.data(), whole.size());
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    UxImageInfo cut = UxImageInfo::detect(whole.data(), whole.size() - 1);
    EXPECT_EQ(cut.type, UxImageInfo::mpeg);
    EXPECT_EQ(cut.width, 0);
}

TEST(Detection, SizesFromHeaders) {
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
    EXPECT_EQ(surface.alpha()->row(3)[5], file.alpha().row(3)[5]);

    FCVSurface24 loaded(false);
    loaded.loadFile(fixture("rgba.png").c_str());
    EXPECT_EQ(loaded.width(), 13) << "surfaces read files through the image formats";

    UxImageFile missing;
    EXPECT_FALSE(missing.read(fixture("no-such-file.png").c_str()));
    EXPECT_EQ(missing.info().type, UxImageInfo::unreadable);
}

TEST(Loading, CgAlphaKeepsItsKindOnEightBitSurfaces) {
    FCDib colour;
    colour.create(4, 2, 8);
    FCDib alpha;
    alpha.create(4, 2, 8);
    alpha.row(1)[3] = 200;
    for (bool bytes : {false, true}) {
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
    EXPECT_FALSE(image.loadInto(surface));
    EXPECT_EQ(surface.width(), 320);
    EXPECT_EQ(surface.height(), 240);
    EXPECT_EQ(surface.row(0)[0], 255);
    EXPECT_EQ(surface.row(1)[0], 0);
    EXPECT_EQ(surface.row(3)[0], 255);
}

} // namespace
