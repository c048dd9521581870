/*
 * Checks FCFileMapping against files made by FileFixture. A read-only view starts at the requested
 * offset rounded down to the granularity or the rounding set, is reused when a later request fits
 * inside it, and is cut at the end of the file. mapAll gives one view of the whole file. Files
 * that cannot be mapped leave the object closed. Writes through a PAGE_READWRITE mapping reach the
 * file, while writes through a PAGE_WRITECOPY mapping do not.
 */
#include "FileFixture.h"

#include "foundation/FCFileMapping.h"

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

using FileMappingTest = FileFixture;

namespace {

// The byte depends on both the position and its high bits, so a view that starts at the wrong
// offset fails the memcmp. For example, i = 256 gives 1792 + 1 = 1793, which truncates to 1.
std::string pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = char(i * 7 + (i >> 8));
    }
    return bytes;
}

} // namespace

TEST_F(FileMappingTest, ViewsMoveByGranularityAndRounding) {
    const std::string bytes = pattern(1000000);
    makeFile("big.bin", bytes);
    FCFileMapping mapping;
    mapping.openRead(windowsName("big.bin").c_str());
    ASSERT_TRUE(mapping.isOpen());
    EXPECT_EQ(mapping.fileSize(), 1000000u);
    // Before any map call, the view length already reads one granularity unit.
    EXPECT_EQ(mapping.viewLength(), 65536u);
    EXPECT_EQ(mapping.granularity(), 65536u);

    mapping.setRounding(65536);
    // 70000 rounded down to a multiple of 65536 gives a view at 65536, and the returned pointer
    // lies 70000 - 65536 = 4464 bytes into it.
    const char* p = static_cast<const char*>(mapping.map(70000, 100, 0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(mapping.viewOffset(), 65536u);
    EXPECT_EQ(mapping.viewLength(), 65536u);
    EXPECT_EQ(p, static_cast<const char*>(mapping.view()) + 4464);
    EXPECT_EQ(std::memcmp(p, bytes.data() + 70000, 100), 0);

    const void* view = mapping.view();
    // 70100 still falls inside the same view, at 70100 - 65536 = 4564, so the view is not moved.
    EXPECT_EQ(mapping.map(70100, 100, 0), static_cast<const char*>(view) + 4564);
    EXPECT_EQ(mapping.view(), view);

    // An offset equal to the file size is past the last byte, so map returns null.
    EXPECT_EQ(mapping.map(1000000, 1, 0), nullptr);
    // The high word counts: a 4 GiB offset lies beyond this file.
    EXPECT_EQ(mapping.map(100, 1, 1), nullptr);

    // Near the end the view is cut at the file's end.
    const char* last = static_cast<const char*>(mapping.map(999990, 100, 0));
    ASSERT_NE(last, nullptr);
    // 999990 rounds down to 983040, and the length is cut to 16960 so the view ends exactly at
    // 1000000. Only 10 bytes remain from 999990, so only those are compared.
    EXPECT_EQ(mapping.viewOffset() + mapping.viewLength(), 1000000u);
    EXPECT_EQ(std::memcmp(last, bytes.data() + 999990, 10), 0);

    const char* all = static_cast<const char*>(mapping.mapAll());
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(mapping.viewLength(), 1000000u);
    EXPECT_EQ(std::memcmp(all, bytes.data(), bytes.size()), 0);
    // After close, both map and mapAll return null.
    mapping.close();
    EXPECT_EQ(mapping.map(0, 1, 0), nullptr);
    EXPECT_EQ(mapping.mapAll(), nullptr);
}

// The same object is reused for an empty file, a missing file and an empty name, and each attempt
// must leave it closed.
TEST_F(FileMappingTest, FilesThatCannotBeMappedLeaveItClosed) {
    makeFile("empty.bin", "");
    FCFileMapping mapping;
    for (const char* name : {"empty.bin", "missing.bin", ""}) {
        mapping.openRead(windowsName(name).c_str());
        EXPECT_FALSE(mapping.isOpen()) << name;
        EXPECT_EQ(mapping.map(0, 1, 0), nullptr);
    }
}

TEST_F(FileMappingTest, WritableMappingReachesTheFile) {
    makeFile("data.bin", "abcdef");
    {
        FCFileMapping mapping;
        // The change made through the view is written back once the mapping goes out of scope.
        mapping.open(windowsName("data.bin").c_str(), PAGE_READWRITE);
        char* p = static_cast<char*>(mapping.map(2, 2, 0));
        ASSERT_NE(p, nullptr);
        p[0] = 'X';
    }
    EXPECT_EQ(contents("data.bin"), "abXdef");
    {
        FCFileMapping mapping;
        // A copy-on-write view keeps the write private, so the file still reads as before.
        mapping.open(windowsName("data.bin").c_str(), PAGE_WRITECOPY);
        char* p = static_cast<char*>(mapping.mapAll());
        ASSERT_NE(p, nullptr);
        p[0] = 'Y';
    }
    EXPECT_EQ(contents("data.bin"), "abXdef");
}
