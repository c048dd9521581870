/*
 * Runs the image tool as a child process through the shell and checks its info, convert and encode
 * commands by exit status, standard output and standard error. Each run redirects both streams
 * into files of a fresh temporary folder. Converted PNGs are read back with UxImageFile, so
 * decoded RGBA pixels are compared rather than file bytes. The fixture makes the folder in SetUp
 * and removes it in TearDown, so no test sees files left by another.
 */
#include "surface/image/UxImageFile.h"
#include "surface/image/UxImageInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string fixture(const char* name) {
    return std::string(LUMIVEX_TEST_DATA) + "/image/" + name;
}

// The tool's exit code, or -1 when it did not exit normally, with the text it wrote to each
// stream.
struct ToolRun {
    int status;
    std::string output;
    std::string errors;
};

// Reads a whole file in 4096-byte chunks; a file that cannot be opened gives an empty string, as
// an empty file does.
std::string slurp(const std::string& path) {
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, count);
        std::fclose(file);
    }
    return text;
}

class ImageTool : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six Xs in place, so the pattern must be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/lumivex-image-XXXXXX";
        folder = mkdtemp(pattern);
    }
    // The folder is quoted so the shell takes it as one word.
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    std::string path(const char* name) const { return folder + "/" + name; }

    // environment: settings put before the command ("NAME=value ").
    ToolRun run(const std::string& arguments, const std::string& environment = "") const {
        // The shell truncates out.txt and err.txt on every run, so each result holds only that
        // run's text.
        std::string command = environment + LUMIVEX_IMAGE_TOOL + " " + arguments + " >" +
                              path("out.txt") + " 2>" + path("err.txt");
        int status = std::system(command.c_str());
        // WEXITSTATUS is meaningful only when WIFEXITED holds; any other ending reports -1.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(path("out.txt")),
                slurp(path("err.txt"))};
    }

    // The RGBA pixels of a PNG, by the engine's own reader.
    static std::string pixelsOf(const std::string& png) {
        UxImageFile file;
        // An unreadable or undecodable file gives an empty string, which callers check to detect
        // failure.
        if (!file.read(png.c_str()) || !file.decodeDib())
            return "";
        const FCDib& colour = file.colour();
        std::string pixels;
        for (int y = 0; y < colour.height(); ++y)
            for (int x = 0; x < colour.width(); ++x) {
                RGBQUAD c = colour.colorAt(x, y);
                pixels += {char(c.rgbRed), char(c.rgbGreen), char(c.rgbBlue)};
                // Without an alpha plane every pixel gets alpha 255.
                pixels += file.alpha().isEmpty() ? char(255) : char(file.alpha().row(y)[x]);
            }
        return pixels;
    }

    std::string folder;
};

TEST_F(ImageTool, InfoNamesTypeSizeAndAlpha) {
    struct Case {
        const char* file;
        const char* lines;
    } cases[] = {
        {"rgba.png", "type: PNG\nwidth: 13\nheight: 7\nbits: 24\nalpha: bytes\n"},
        {"small.gyu", "type: GYU\nwidth: 13\nheight: 7\nbits: 24\nalpha: bytes\nkey: 7\n"},
        {"small.mcg", "type: MCG\nwidth: 13\nheight: 7\nbits: 8\nalpha: none\n"},
        {"small.dlt", "type: DLT\nwidth: 8\nheight: 8\nbits: 24\nalpha: levels\n"},
        {"core.bmp", "type: BMP\nwidth: 13\nheight: 7\nbits: 8\n"},
        {"grey.jpg", "type: JPEG\nwidth: 13\nheight: 7\nbits: 8\n"},
    };
    for (const Case& c : cases) {
        ToolRun result = run("info " + fixture(c.file));
        EXPECT_EQ(result.status, 0) << c.file;
        // rfind with position 0 matches only at the start, so the output must begin with the
        // expected lines; further lines after them are allowed.
        EXPECT_EQ(result.output.rfind(c.lines, 0), 0u) << result.output;
    }
}

TEST_F(ImageTool, AnimationsConvertTheirFirstFrame) {
    ASSERT_EQ(run("convert " + fixture("small.dlt") + " " + path("d.png")).status, 0);
    std::string pixels = pixelsOf(path("d.png"));
    ASSERT_EQ(pixels.size(), 8u * 8 * 4);
    EXPECT_EQ(BYTE(pixels[0]), 109) << "red of the key image's top-left pixel";
    // Pixel 7 of row 0 ends at byte 4 * 8 - 1 = 31, its alpha; level 14 of 16 expands to (14 * 255
    // + 8) / 16 = 223.
    EXPECT_EQ(BYTE(pixels[4 * 8 - 1]), (14 * 255 + 8) / 16) << "alpha level 14 at the right";
}

TEST_F(ImageTool, EncodedFilesConvertBackToTheSamePixels) {
    std::string source = fixture("rgba.png");
    std::string expected = pixelsOf(source);
    ASSERT_FALSE(expected.empty());
    // Every option set encodes the same source and must convert back to identical pixels.
    for (const char* options : {"--format gyu --method 8 --key 99", "--format gyu --method 1",
                                "--format gyu --method 4 --key 0"}) {
        ASSERT_EQ(run(std::string("encode ") + options + " " + source + " " + path("a.gyu")).status,
                  0)
            << options;
        ASSERT_EQ(run("convert " + path("a.gyu") + " " + path("a.png")).status, 0);
        EXPECT_EQ(pixelsOf(path("a.png")), expected) << options;
    }
    // The eight-bit source goes through MCG and back and is compared with its own decoded pixels.
    ASSERT_EQ(run("encode --format mcg " + fixture("src8.png") + " " + path("b.mcg")).status, 0);
    ASSERT_EQ(run("convert " + path("b.mcg") + " " + path("b.png")).status, 0);
    EXPECT_EQ(pixelsOf(path("b.png")), pixelsOf(fixture("src8.png")));
}

TEST_F(ImageTool, LevelsBecomeBytesRoundedToNearest) {
    ASSERT_EQ(run("encode --format gyu --alpha levels " + fixture("rgba.png") + " " + path("l.gyu"))
                  .status,
              0);
    EXPECT_NE(run("info " + path("l.gyu")).output.find("alpha: levels"), std::string::npos);
    ASSERT_EQ(run("convert " + path("l.gyu") + " " + path("l.png")).status, 0);
    std::string pixels = pixelsOf(path("l.png"));
    std::string source = pixelsOf(fixture("rgba.png"));
    ASSERT_EQ(pixels.size(), source.size());
    // Index 3 is the first alpha byte, and stepping by 4 visits each pixel's alpha.
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        // Alpha rounds to one of 16 levels, capped at 16: 200 gives (200 + 8) >> 4 = 13, read back
        // as (13 * 255 + 8) / 16 = 207, and 255 gives 16, read back as 255.
        int level = std::min(16, (BYTE(source[i]) + 8) >> 4);
        EXPECT_EQ(BYTE(pixels[i]), (level * 255 + 8) / 16);
    }
}

// Files of other types go to the plug-ins beside the tool and in the
// folder that LUMIVEX_PLUGIN_FOLDER names, as the engine's do.
TEST_F(ImageTool, OtherTypesAreReadByPlugIns) {
    std::FILE* file = std::fopen(path("picture.xim").c_str(), "wb");
    // fputs writes no terminating zero, so the file holds exactly the 24 characters of the text.
    std::fputs("XIMG and then some bytes", file);
    std::fclose(file);
    // The trailing space separates the setting from the tool path that run puts after it.
    const std::string plugIns =
        std::string("LUMIVEX_PLUGIN_FOLDER=") + LUMIVEX_PLUGIN_FOLDER + "/import ";
    ToolRun info = run("info " + path("picture.xim"), plugIns);
    EXPECT_EQ(info.status, 0) << info.errors;
    EXPECT_EQ(info.output, "type: plug-in\nwidth: 2\nheight: 1\nbits: 24\nalpha: none\n");
    ASSERT_EQ(run("convert " + path("picture.xim") + " " + path("x.png"), plugIns).status, 0);
    // Two RGBA pixels: blue 0, 0, 255 then red 255, 0, 0, both with alpha 255.
    EXPECT_EQ(pixelsOf(path("x.png")), std::string("\0\0\xFF\xFF\xFF\0\0\xFF", 8));
    EXPECT_NE(run("info " + path("picture.xim")).status, 0) << "without the plug-in folder";
}

TEST_F(ImageTool, BadInputGivesOneLineAndFailure) {
    std::FILE* junk = std::fopen(path("junk.gyu").c_str(), "wb");
    std::fputs("GYU\x1A this is not a picture", junk);
    std::fclose(junk);
    // Every command must fail: a GYU signature with a broken body, a missing input, options the
    // tool rejects, and info with no file.
    const std::string cases[] = {
        "convert " + path("junk.gyu") + " " + path("x.png"),
        "convert " + path("missing.png") + " " + path("x.png"),
        "encode --format gyu " + fixture("photo.jpg") + " " + path("x.gyu"),
        "encode --format tiff " + fixture("rgb.png") + " " + path("x.gyu"),
        "encode --format gyu --method 3 " + fixture("rgb.png") + " " + path("x.gyu"),
        "encode --format mcg --key 5 " + fixture("rgb.png") + " " + path("x.mcg"),
        "info",
    };
    for (const std::string& arguments : cases) {
        ToolRun result = run(arguments);
        // A status from 1 to 127 is a failure that is neither success nor a shell code of 128 or
        // more.
        EXPECT_GT(result.status, 0) << arguments;
        EXPECT_LT(result.status, 128) << arguments;
        // Exactly one newline on standard error means a single line of error text.
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << arguments;
    }
    // No failed convert may leave an x.png behind.
    EXPECT_EQ(access(path("x.png").c_str(), F_OK), -1);
}

} // namespace
