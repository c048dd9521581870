/*
 * Checks how FCSusiePlugIn picks and trusts the plug-ins in its folders. The import filter decodes
 * an "XIMG" head into a 2x1 picture, and archive plug-ins are never used for pictures. A plug-in
 * whose header claims more pixels than its block holds is refused and leaves the FCDib empty. The
 * one-argument constructor keeps a non-empty first folder of its own before the given one, and
 * both end in a slash. UxImageFile turns to plug-ins only when they are passed to decodeDib.
 */
#include "surface/FCDib.h"
#include "surface/image/FCSusiePlugIn.h"
#include "surface/image/UxImageFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// sizeof head counts the terminating zero, so the loader gets 25 bytes; the sample filter decides
// support by the first four alone.
const char head[] = "XIMG and then some bytes";

std::string folder(const char* kind) {
    return std::string(LUMIVEX_PLUGIN_FOLDER) + "/" + kind;
}

TEST(PlugIn, ImportFilterReadsItsFiles) {
    FCSusiePlugIn plugIns(folder("none").c_str(), folder("import").c_str());
    FCDib dib;
    ASSERT_TRUE(plugIns.load("picture.xim", head, sizeof head, dib));
    EXPECT_EQ(dib.width(), 2);
    // The 24-bit row holds blue, green, red for each pixel, so byte 0 is the first pixel's blue
    // and byte 5 the second pixel's red.
    EXPECT_EQ(dib.colorAt(0, 0).rgbBlue, 255);
    EXPECT_EQ(dib.colorAt(1, 0).rgbRed, 255);
    // The head does not begin with XIMG, so the sample filter declines it and load fails.
    EXPECT_FALSE(plugIns.load("other.bin", "ZZZZ", 4, dib));
}

TEST(PlugIn, ArchivePlugInsAreNeverAskedForPictures) {
    FCSusiePlugIn plugIns(folder("archive").c_str(), nullptr);
    FCDib dib;
    EXPECT_FALSE(plugIns.load("picture.xim", head, sizeof head, dib));
}

TEST(PlugIn, SizesBeyondTheReturnedBlocksAreRefused) {
    FCSusiePlugIn plugIns(folder("liar").c_str(), nullptr);
    FCDib dib;
    EXPECT_FALSE(plugIns.load("picture.xim", head, sizeof head, dib));
    EXPECT_TRUE(dib.isEmpty());
}

TEST(PlugIn, DefaultSearchIsTheExecutablesFolderAndTheSettingsFolder) {
    FCSusiePlugIn plugIns(folder("import").c_str());
    EXPECT_STREQ(plugIns.secondFolder(), (folder("import") + "/").c_str());
    std::string first = plugIns.firstFolder().text();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first.back(), '/');

    UxImageFile file;
    file.assign(head, sizeof head, "picture.xim");
    EXPECT_EQ(file.info().type, UxImageInfo::unknown);
    EXPECT_TRUE(file.decodeDib(&plugIns));
    EXPECT_FALSE(file.decodeDib());
}

} // namespace
