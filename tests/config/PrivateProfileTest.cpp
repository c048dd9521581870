/*
 * Tests the platform's Windows-style private profile functions against a file in a temporary
 * folder. The fixture helpers bind that file: get reads with "(none)" as the default so a missing
 * key is told apart from an empty value, put writes, and list runs a reader that returns a
 * zero-separated list. The cases cover parsing, defaults, buffer limits, numbers, lists, writes
 * that keep the file's layout, deletion, refused values, Shift-JIS and Unicode files, concurrent
 * writers, and failing writes.
 */
#include "platform/files/PrivateProfile.h"
#include "tests/config/TempFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace platform;

namespace {

class PrivateProfileTest : public ::testing::Test {
protected:
    std::string get(const char* section, const char* key, const char* defaultValue = "(none)") {
        char buffer[256];
        getPrivateProfileString(section, key, defaultValue, buffer, sizeof buffer, file.c_str());
        return buffer;
    }
    BOOL put(const char* section, const char* key, const char* value) {
        return writePrivateProfileString(section, key, value, file.c_str());
    }
    // The string is built from the returned count, not from the first zero, so the embedded
    // separators survive. For the section names, "Setting\0release\0" has 16 bytes, which shows
    // the count includes each name's zero but not the final one.
    std::string list(DWORD (*reader)(char*, DWORD, const std::string&), DWORD size = 256) {
        std::vector<char> buffer(size);
        DWORD count = reader(buffer.data(), size, file);
        return std::string(buffer.data(), count);
    }

    TempFolder temp;
    std::string file = temp.path("Lumivex.ini");
};

// The sample has lines before any section, names and values padded with spaces, single, double and
// unbalanced quotes, an empty value, a line without "=", a commented key, a duplicated key, and a
// section name with spaces inside its brackets.
const char* const sample = "; leading comment\r\n"
                           "orphan=ignored\r\n"
                           "[Setting]\r\n"
                           "  Title  =  Game Name  \r\n"
                           "quoted=\"  spaced  \"\r\n"
                           "single='x'\r\n"
                           "unbalanced=\"x\r\n"
                           "empty=\r\n"
                           "noequals\r\n"
                           ";commented=1\r\n"
                           "dup=first\r\n"
                           "dup=second\r\n"
                           "\r\n"
                           "[ release ]\r\n"
                           "scenario=game\r\n";

// Section and key names ignore case and surrounding spaces. Balanced quotes are stripped, but an
// unbalanced quote is kept. The first of two duplicate keys wins. Lines before any section cannot
// be found, even under the empty section name.
TEST_F(PrivateProfileTest, ReadsValuesAsWindowsDoes) {
    temp.write("Lumivex.ini", sample);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"setting", "TITLE", "Game Name"},
        {"SETTING", " title ", "Game Name"},
        {"setting", "quoted", "  spaced  "},
        {"setting", "single", "x"},
        {"setting", "unbalanced", "\"x"},
        {"setting", "empty", ""},
        {"setting", "noequals", "(none)"},
        {"setting", ";commented", "(none)"},
        {"setting", "commented", "(none)"},
        {"setting", "dup", "first"},
        {"release", "scenario", "game"},
        {"setting", "scenario", "(none)"},
        {"", "orphan", "(none)"},
        {"missing", "key", "(none)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(get(c.section, c.key), c.expected) << c.section << "/" << c.key;
    }
}

TEST_F(PrivateProfileTest, MissingFileAndDefaults) {
    // With no file, the default is returned after the same trimming and unquoting as a value; a
    // null default gives "".
    EXPECT_EQ(get("setting", "CLASS", "Lumivex"), "Lumivex");
    EXPECT_EQ(get("setting", "CLASS", "padded   "), "padded");
    EXPECT_EQ(get("setting", "CLASS", "\"quoted\""), "quoted");
    EXPECT_EQ(get("setting", "CLASS", nullptr), "");
    EXPECT_EQ(getPrivateProfileInt("setting", "W_VIEW", 800, file.c_str()), 800u);
}

TEST_F(PrivateProfileTest, CopiesAtMostTheBufferAndCountsTheBytes) {
    temp.write("Lumivex.ini", sample);
    char buffer[5];
    // Five bytes hold four characters and the zero. The count of 4 excludes the zero, and a
    // zero-size buffer returns 0.
    EXPECT_EQ(getPrivateProfileString("setting", "title", "", buffer, 5, file.c_str()), 4u);
    EXPECT_STREQ(buffer, "Game");
    EXPECT_EQ(getPrivateProfileString("setting", "title", "", buffer, 0, file.c_str()), 0u);
}

TEST_F(PrivateProfileTest, ReadsIntegers) {
    // Numbers may have spaces and a sign and may use the 0x, 0b or 0o prefixes. Parsing stops at
    // the first non-digit, so "42px" is 42 and "abc" is 0. An empty value gives the default, as a
    // missing key does.
    temp.write("Lumivex.ini", "[n]\ndec=12\nneg= -3 \nhex=0x1F\nbin=0b101\noct=0o17\n"
                              "tail=42px\ntext=abc\nempty=\n");
    struct Case {
        const char* key;
        UINT expected;
    } cases[] = {{"dec", 12},  {"neg", UINT(-3)}, {"hex", 31},  {"bin", 5},    {"oct", 15},
                 {"tail", 42}, {"text", 0},       {"empty", 7}, {"missing", 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(getPrivateProfileInt("n", c.key, 7, file.c_str()), c.expected) << c.key;
    }
}

TEST_F(PrivateProfileTest, ListsSectionsKeysAndLines) {
    temp.write("Lumivex.ini", sample);
    auto names = [](char* b, DWORD n, const std::string& f) {
        return getPrivateProfileSectionNames(b, n, f.c_str());
    };
    auto keys = [](char* b, DWORD n, const std::string& f) {
        // A null key lists every key of the section in file order. That list includes "noequals"
        // and both "dup" lines, but not the commented one.
        return getPrivateProfileString("Setting", nullptr, nullptr, b, n, f.c_str());
    };
    auto lines = [](char* b, DWORD n, const std::string& f) {
        return getPrivateProfileSection("release", b, n, f.c_str());
    };
    EXPECT_EQ(list(names), std::string("Setting\0release\0", 16));
    EXPECT_EQ(list(keys),
              std::string("Title\0quoted\0single\0unbalanced\0empty\0noequals\0dup\0dup\0", 54));
    EXPECT_EQ(list(lines), std::string("scenario=game\0", 14));
    // A list that does not fit is cut and still ends in two zeros.
    std::vector<char> small(6, 'x');
    // With 6 bytes, the names are cut to "Sett" followed by two zeros, and the count is 4, two
    // less than the buffer.
    EXPECT_EQ(getPrivateProfileSectionNames(small.data(), 6, file.c_str()), 4u);
    EXPECT_EQ(std::string(small.data(), 6), std::string("Sett\0\0", 6));
}

TEST_F(PrivateProfileTest, WritesKeepTheRestOfTheFile) {
    temp.write("Lumivex.ini", "; top\n[A]\nKey=1\n; note\n\n[B]\nx=2\n");
    // Matching ignores case, but the stored key keeps its spelling "Key". A new key goes right
    // after the section's last key, before the comment and blank line. A new section is added at
    // the end, and the file's "\n" line breaks are kept.
    EXPECT_TRUE(put("a", "KEY", "10"));
    EXPECT_TRUE(put("a", "new", "n"));
    EXPECT_TRUE(put("C", "k", "v"));
    EXPECT_EQ(temp.read("Lumivex.ini"),
              "; top\n[A]\nKey=10\nnew=n\n; note\n\n[B]\nx=2\n[C]\nk=v\n");
    EXPECT_EQ(get("c", "K"), "v");
}

TEST_F(PrivateProfileTest, CreatesTheFileWithWindowsLineBreaks) {
    EXPECT_TRUE(put("setting", "W_VIEW", "1024"));
    // A newly created file uses "\r\n" line breaks.
    EXPECT_EQ(temp.read("Lumivex.ini"), "[setting]\r\nW_VIEW=1024\r\n");
    EXPECT_EQ(getPrivateProfileInt("SETTING", "w_view", 0, file.c_str()), 1024u);
}

TEST_F(PrivateProfileTest, NullValueDeletesKeyAndNullKeyDeletesSection) {
    temp.write("Lumivex.ini", "[A]\nx=1\ny=2\n[B]\nz=3\n");
    EXPECT_TRUE(put("a", "X", nullptr));
    EXPECT_TRUE(put("b", nullptr, nullptr));
    // Deleting a key or a section that does not exist still reports success and changes nothing.
    EXPECT_TRUE(put("a", "absent", nullptr));
    EXPECT_TRUE(put("absent", nullptr, nullptr));
    EXPECT_EQ(temp.read("Lumivex.ini"), "[A]\ny=2\n");
    EXPECT_EQ(get("a", "x"), "(none)");
    EXPECT_EQ(get("b", "z"), "(none)");
}

TEST_F(PrivateProfileTest, RefusesWhatCouldNotBeReadBack) {
    temp.write("Lumivex.ini", "[A]\nx=1\n");
    // A line break in a value or key would read back as other lines or sections, so the write is
    // refused. A null section is refused too.
    EXPECT_FALSE(put("A", "x", "two\nlines"));
    EXPECT_FALSE(put("A", "x\r\n[B]", "1"));
    EXPECT_FALSE(put(nullptr, "x", "1"));
    EXPECT_TRUE(put(nullptr, nullptr, nullptr)); // a flush
    EXPECT_EQ(temp.read("Lumivex.ini"), "[A]\nx=1\n");
    // A folder that does not exist makes the write fail.
    EXPECT_FALSE(writePrivateProfileString("A", "x", "1", temp.path("no/such/folder.ini").c_str()));
}

TEST_F(PrivateProfileTest, ShiftJisNamesAndValuesKeepEveryByte) {
    // "表" and "ソ" end in the byte 0x5C; "ア" (83 41) and "メ" (83 61) differ
    // only in a trail byte that looks like a letter of another case.
    const char* value = "C:\\表\\ソ\\";
    // A trail byte of 0x5C must not be taken as an escape. Case folding must not apply to trail
    // bytes, or "ア" and "メ" would name the same key.
    EXPECT_TRUE(put("表示", "ア", value));
    EXPECT_TRUE(put("表示", "メ", "other"));
    EXPECT_EQ(get("表示", "ア"), value);
    EXPECT_EQ(get("表示", "メ"), "other");
}

TEST_F(PrivateProfileTest, UnicodeFilesAnnouncedByAByteOrderMark) {
    // 表示 and 新 in UTF-8; é has no Shift-JIS form and must survive a write.
    const std::string other = "other=caf\xC3\xA9\r\n";
    temp.write("Lumivex.ini",
               "\xEF\xBB\xBF[setting]\r\nTITLE=\xE8\xA1\xA8\xE7\xA4\xBA\r\n" + other);
    EXPECT_EQ(get("setting", "title"), "表示");
    // The write converts back to the file's encoding and keeps the byte order mark. The untouched
    // line with é stays byte for byte.
    EXPECT_TRUE(put("setting", "TITLE", "新"));
    EXPECT_EQ(temp.read("Lumivex.ini"), "\xEF\xBB\xBF[setting]\r\nTITLE=\xE6\x96\xB0\r\n" + other);

    // A little-endian UTF-16 file is built by hand. Its ASCII characters are each followed by a
    // zero byte.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("[s]\r\nk=")) {
        utf16 += c;
        utf16 += '\0';
    }
    utf16 += "\x68\x88"; // 表, U+8868
    temp.write("Lumivex.ini", utf16);
    EXPECT_EQ(get("S", "K"), "表");
    EXPECT_TRUE(put("s", "k", "x"));
    // The whole file is rewritten as UTF-16 with its mark and "\r\n" breaks: 22 bytes.
    EXPECT_EQ(temp.read("Lumivex.ini"),
              std::string("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0x\0\r\0\n\0", 22));
}

// Four threads each write 25 distinct keys into one section of the same file. Every key must be
// present afterwards, so no writer's rewrite may drop another's keys.
TEST_F(PrivateProfileTest, ConcurrentWritersLoseNoKey) {
    constexpr int writers = 4, keysEach = 25;
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            for (int k = 0; k < keysEach; ++k) {
                std::string key = "k" + std::to_string(w) + "_" + std::to_string(k);
                put("s", key.c_str(), key.c_str());
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (int w = 0; w < writers; ++w) {
        for (int k = 0; k < keysEach; ++k) {
            std::string key = "k" + std::to_string(w) + "_" + std::to_string(k);
            EXPECT_EQ(get("s", key.c_str()), key);
        }
    }
}

TEST_F(PrivateProfileTest, FailedWriteLeavesTheOldFileWhole) {
    std::string old = "[A]\nx=1\n";
    temp.write("Lumivex.ini", old);
    std::string big(64 * 1024, 'v');
    // The file-size limit makes the write fail half-way, like a full disk.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous;
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    limited.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limited);
    BOOL written = put("A", "x", big.c_str());
    // The limit and the handler are restored before checking, so a failing expectation cannot
    // leave them set.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    // The file must hold exactly its old text, and the folder must hold no other file.
    EXPECT_EQ(temp.read("Lumivex.ini"), old);
    EXPECT_EQ(temp.fileCount(), 1) << "a temporary file was left behind";
}

} // namespace
