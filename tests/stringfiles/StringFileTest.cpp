/*
 * Writes and reads FCString records and text files through FCFile and UxTextSource in a temporary
 * folder. A record holds a 0x7FFFFFFF marker, a flag and a byte count that includes the
 * terminating zero. The tests also read an older form that starts with the count, UTF-8 records,
 * and broken records, which throw CannotReadException and leave the string as it was. Text loading
 * covers whole files, byte ranges of an open file, UTF-8 conversion and bodies scrambled after a
 * number of plain lines.
 */
#include "foundation/Diagnostic.h"
#include "foundation/FCFile.h"
#include "foundation/FCString.h"
#include "foundation/UxTextScrambler.h"
#include "foundation/UxTextSource.h"
#include "platform/files/Path.h"
#include "tests/config/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Four bytes, least significant first.
std::string le32(DWORD v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

class StringFileTest : public ::testing::Test {
protected:
    // FCFile takes Windows-style paths, so the folder's path is converted.
    std::string path(const std::string& name = "data.bin") {
        return platform::toWindowsPath(temp.path(name));
    }
    void openForReading(FCFile& file, const std::string& name = "data.bin") {
        ASSERT_EQ(file.open(path(name).c_str(), OPEN_EXISTING, GENERIC_READ, FILE_SHARE_READ,
                            FILE_ATTRIBUTE_NORMAL, true),
                  0);
    }
    TempFolder temp;
};

TEST_F(StringFileTest, RecordsRoundTrip) {
    std::vector<const char*> texts = {"", "abc", "表示\\ソ\\"};
    {
        FCFile file;
        ASSERT_EQ(
            file.open(path().c_str(), CREATE_ALWAYS, GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL, true),
            0);
        for (const char* text : texts) {
            FCString(text).write(file);
        }
    }
    // The empty string is stored as the marker, flag 0 and a count of 1 for its zero byte alone;
    // the next record's marker follows at byte 13.
    EXPECT_EQ(temp.read("data.bin").substr(0, 17),
              le32(0x7FFFFFFF) + le32(0) + le32(1) + std::string(1, '\0') + le32(0x7FFFFFFF));
    FCFile file;
    openForReading(file);
    for (const char* text : texts) {
        // Starts non-empty, so reading the empty record has to clear it.
        FCString read("unchanged");
        read.read(file);
        EXPECT_STREQ(read, text);
    }
}

TEST_F(StringFileTest, ReadsTheOlderFormAndUtf8Records) {
    // An older record is just a count of 4 and "old" with its zero byte.
    temp.write("data.bin", le32(4) + std::string("old", 4) + //
                               le32(0x7FFFFFFF) + le32(0x101) + le32(4) +
                               "\xE8\xA1\xA8" /* 表 in UTF-8 */ + '\0' + //
                               le32(0x7FFFFFFF) + le32(0x100) + le32(3) + "\x95\\" + '\0');
    FCFile file;
    openForReading(file);
    FCString a, b, c;
    a.read(file);
    b.read(file);
    c.read(file);
    EXPECT_STREQ(a, "old");
    EXPECT_STREQ(b, "表"); // converted to Shift-JIS: 95 5C
    EXPECT_STREQ(c, "表"); // flag 0x100: only the low byte counts
}

TEST_F(StringFileTest, BrokenRecordsAreReportedNotRead) {
    const std::string marker = le32(0x7FFFFFFF);
    // Each case either stops before its record is complete or claims more bytes than the file
    // holds. The last case uses the older form, where 0x7FFFFFFE, just below the marker, is read
    // as a count.
    std::vector<std::string> broken = {
        "ab",                                        // a cut first value
        marker,                                      // no flag
        marker + le32(0) + "x",                      // a cut count
        marker + le32(0) + le32(100) + "only ten..", // fewer bytes than counted
        marker + le32(0) + le32(0xFFFFFFF0) + "big", // a count no file holds
        le32(0x7FFFFFFE) + "older form, huge count", //
    };
    for (const std::string& bytes : broken) {
        temp.write("data.bin", bytes);
        FCFile file;
        openForReading(file);
        FCString text("unchanged");
        // The exception comes before the string is touched.
        EXPECT_THROW(text.read(file), CannotReadException) << bytes.size();
        EXPECT_STREQ(text, "unchanged");
    }
}

// Writing to or reading from a file that was never opened, and loading a path that does not exist,
// neither throw nor change the string.
TEST_F(StringFileTest, ClosedFilesAreLeftAlone) {
    FCFile closed;
    FCString text("unchanged");
    text.write(closed);
    text.read(closed);
    EXPECT_STREQ(text, "unchanged");
    UxTextSource source;
    source.file = &closed;
    text.load(source);
    text.load(path("missing.txt").c_str());
    EXPECT_STREQ(text, "unchanged");
}

TEST_F(StringFileTest, LoadsWholeFilesAndParts) {
    temp.write("text.txt", "first\r\nsecond 表\\\r\n");
    FCString text;
    text.load(path("text.txt").c_str());
    EXPECT_STREQ(text, "first\r\nsecond 表\\\r\n");
    // Loading puts the cursor back at the start of the text.
    EXPECT_EQ(text.cursor(), text.text());

    FCFile file;
    openForReading(file, "text.txt");
    // Positions the file at byte 7, just past "first\r\n".
    file.seek(0, 7);
    UxTextSource source;
    source.file = &file;
    source.count = 6;
    text.load(source);
    EXPECT_STREQ(text, "second");
    source.count = 1000; // more than the file holds: up to its end
    // The second load continues from where the first stopped.
    text.load(source);
    EXPECT_STREQ(text, " 表\\\r\n");
}

TEST_F(StringFileTest, LoadsUtf8Text) {
    temp.write("utf8.txt", "\xE8\xA1\xA8\xE7\xA4\xBA"); // 表示 in UTF-8
    UxTextSource source;
    std::string name = path("utf8.txt");
    source.path = name.c_str();
    // The UTF-8 bytes are converted to the code page in use before they are stored.
    source.utf8 = true;
    FCString text;
    text.load(source);
    EXPECT_STREQ(text, "表示");
}

TEST_F(StringFileTest, ScrambledTextRoundTrips) {
    const std::string plain =
        "header line\nsecond header\nbody 表示\\ with every byte \x01\xFF\x80";
    struct Case {
        DWORD seed;
        int plainLines;
    } cases[] = {{1, 0}, {123456789, 1}, {0xFFFFFFFF, 2}, {42, 5}};
    for (const Case& c : cases) {
        std::string bytes = plain;
        // Asking for more lines than the text has can leave nothing to scramble, which the start <
        // size check below allows for.
        size_t start = UxTextScrambler::skipLines(bytes.data(), bytes.size(), c.plainLines);
        UxTextScrambler(c.seed).scramble(bytes.data() + start, bytes.size() - start);
        // The plain lines stay byte for byte the same, and the rest has to change.
        EXPECT_EQ(bytes.substr(0, start), plain.substr(0, start));
        if (start < bytes.size()) {
            EXPECT_NE(bytes.substr(start), plain.substr(start)) << c.seed;
        }
        temp.write("scrambled.txt", bytes);
        std::string name = path("scrambled.txt");
        UxTextSource source;
        source.path = name.c_str();
        // Loading needs the same seed and line count to undo the scrambling.
        source.seed = c.seed;
        source.plainLines = c.plainLines;
        FCString text;
        text.load(source);
        EXPECT_EQ(std::string(text), plain) << c.seed;
    }
    // Different seeds draw different keys.
    std::string a = plain, b = plain;
    UxTextScrambler(1).scramble(a.data(), a.size());
    UxTextScrambler(2).scramble(b.data(), b.size());
    EXPECT_NE(a, b);
}

TEST_F(StringFileTest, SaveWritesTheBytesWithoutTheZero) {
    temp.write("out.txt", "old content that is longer");
    // Saving over a longer file truncates it and leaves no second file in the folder.
    FCString("new 表\\").save(path("out.txt").c_str());
    EXPECT_EQ(temp.read("out.txt"), "new 表\\");
    EXPECT_EQ(temp.fileCount(), 1);
}

} // namespace
