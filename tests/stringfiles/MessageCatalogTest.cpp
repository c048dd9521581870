/*
 * Loads message catalogues written beside the executable and checks the text and value tables,
 * argument substitution in FCString, and the language settings that pick the code page and
 * catalogue suffix. Each test writes its own file and loads it with a code page that selects the
 * suffix. It then reads back through catalogText, catalogValue or FCString. Afterwards the fixture
 * deletes the file, loads a catalogue that does not exist to empty the tables, and sets the code
 * page back to 932.
 */
#include "foundation/FCMessageCatalog.h"
#include "foundation/UxLanguage.h"
#include "platform/text/CodePage.h"
#include "platform/files/SpecialFolder.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// Catalogue files live beside the executable; each test writes its own.
class MessageCatalogTest : public ::testing::Test {
protected:
    void write(const std::string& suffix, const std::string& content) {
        std::string exe = platform::executablePath().value();
        // The executable's directory plus base, a dot and the suffix; an empty suffix leaves a
        // trailing dot.
        path = exe.substr(0, exe.rfind('/') + 1) + base + "." + suffix;
        std::ofstream(path, std::ios::binary) << content;
    }
    void TearDown() override {
        std::remove(path.c_str());
        loadMessageCatalog(932, "NoSuchCatalogAnywhere");
        platform::setCurrentCodePage(932);
    }

    // Naming the file after the running test keeps tests from reading each other's catalogues.
    std::string base = std::string("CatalogTest") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string path;
};

TEST_F(MessageCatalogTest, ReadsBlocksOfTextsAndValues) {
    // Number lines are trimmed of blanks, + lines join with a newline, and ; and blank lines are
    // skipped. Texts numbered 128 and up are dropped together with their continuation. .V starts
    // values, where + is ignored, 0x numbers are hex and index 16 is out of range. Unknown dot
    // lines are ignored, and lower-case .m returns to texts.
    write("JP", "; comment\r\n"
                "  1\tfirst\r\n"
                "+\tsecond line\r\n"
                "\r\n"
                "\t2 \t 表示\\\r\n"
                "127\tlast\r\n"
                "128\tout of range\r\n"
                "+\tignored continuation\r\n"
                ".V\r\n"
                "+\tstray continuation\r\n"
                "0\t0x10\r\n"
                "15\t-7\r\n"
                "16\t99\r\n"
                ".x ignored dot line\r\n"
                ".m\r\n"
                "3\tthird\r\n");
    loadMessageCatalog(932, base.c_str());
    EXPECT_EQ(catalogCodePage(), 932);
    EXPECT_STREQ(catalogText(1), "first\nsecond line");
    EXPECT_STREQ(catalogText(2), "表示\\");
    EXPECT_STREQ(catalogText(3), "third");
    EXPECT_STREQ(catalogText(127), "last");
    // Index 0 and out-of-range indexes read as empty texts, and unset values read as 0.
    EXPECT_STREQ(catalogText(0), "");
    EXPECT_STREQ(catalogText(128), "");
    EXPECT_EQ(catalogValue(0), 16);
    EXPECT_EQ(catalogValue(15), -7);
    EXPECT_EQ(catalogValue(16), 0);
}

TEST_F(MessageCatalogTest, AFlushDoesNotTurnALaterBlockIntoMessageOne) {
    // Every block header and the end of the file flush; what follows a flush
    // must not replace message 1.
    write("JP", ".M\n1\tkeep me\n.V\n+\tnot a message\n.M\n.V\n");
    loadMessageCatalog(932, base.c_str());
    EXPECT_STREQ(catalogText(1), "keep me");
}

TEST_F(MessageCatalogTest, MissingFileLeavesEverythingEmpty) {
    write("EN", "1\tenglish only\n");
    loadMessageCatalog(932, base.c_str());
    // With no .JP file nothing loads, and the catalogue code page reads 0.
    EXPECT_EQ(catalogCodePage(), 0);
    EXPECT_STREQ(FCString(1, 1, "x"), "");
    // 1252 selects the EN suffix.
    loadMessageCatalog(1252, base.c_str());
    EXPECT_STREQ(catalogText(1), "english only");
    loadMessageCatalog(1252, nullptr); // does nothing
    EXPECT_STREQ(catalogText(1), "english only");
}

TEST_F(MessageCatalogTest, UnknownCodePageHasNoSuffix) {
    // Code page 437 has no suffix, so the file name ends in a bare dot; the code page is still
    // recorded.
    write("", "1\tbare\n");
    loadMessageCatalog(437, base.c_str());
    EXPECT_STREQ(catalogText(1), "bare");
    EXPECT_EQ(catalogCodePage(), 437);
}

TEST_F(MessageCatalogTest, BuildsMessagesFromArguments) {
    write("JP", "1\t%1 は %2 です%3\n"
                "2\t[%1|%2|%3|%4|%5|%6]\n"
                "3\t%10-%1-%2\n"
                "4\t%0 %01 %% %1%1\n");
    loadMessageCatalog(932, base.c_str());
    // A placeholder beyond the arguments stays as written: here %3 with two arguments.
    EXPECT_STREQ(FCString(1, 2, "表", "ソ"), "表 は ソ です%3");
    // A type string takes the place of the count, and its five values fill the six fields as -5,
    // t, ABCD, abcd, an empty field and 12.
    EXPECT_STREQ(FCString(2, "IsXxqn", -5, "t", 0xABCDu, 0xABCDu, 12), "[-5|t|ABCD|abcd||12]");
    // With two arguments %10 reads as %1 followed by 0; with ten it is the tenth argument.
    EXPECT_STREQ(FCString(3, 2, "a", "b"), "a0-a-b");
    EXPECT_STREQ(FCString(3, 10, "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"), "ten-1-2");
    // %0, %01 and %% are copied unchanged, and an argument's own %2 is not expanded again.
    EXPECT_STREQ(FCString(4, 1, "%2"), "%0 %01 %% %2%2");
    // Message ids outside the table give an empty result.
    EXPECT_STREQ(FCString(200, 1, "x"), "");
    EXPECT_STREQ(FCString(-1, 1, "x"), "");
}

TEST_F(MessageCatalogTest, SwitchesToTheCatalogueCodePageWhileBuilding) {
    // 0xB1 is a whole character in 932 but a lead byte in 936, where it takes
    // the '%' after it as its trail byte: "%1" is then no placeholder.
    write("CNS", "1\t\xB1%1\n");
    loadMessageCatalog(936, base.c_str());
    // Loading leaves the current code page at 932; building uses 936 only while it runs.
    ASSERT_EQ(platform::currentCodePage(), 932);
    EXPECT_STREQ(FCString(1, 1, "x"), "\xB1%1");
    EXPECT_EQ(platform::currentCodePage(), 932);
}

TEST(LanguageTest, CodesSetTheCodePageAndTheTableRow) {
    struct Case {
        const char* code;
        int codePage;
        const char* suffix;
        int charSet;
    } cases[] = {{"en", 1252, "EN", 0},  {"CNS", 936, "CNS", 134}, {"cnt", 950, "CNT", 136},
                 {"JP", 932, "JP", 128}, {"fr", 932, "JP", 128},   {nullptr, 932, "JP", 128}};
    for (const Case& c : cases) {
        // Codes match without regard to case; "fr" and nullptr both give Japanese and 932.
        setLanguage(c.code);
        EXPECT_EQ(languageCodePage(), c.codePage);
        EXPECT_EQ(platform::currentCodePage(), c.codePage);
        EXPECT_STREQ(languageOf(c.codePage).suffix, c.suffix);
        EXPECT_EQ(languageOf(c.codePage).charSet, c.charSet);
    }
    // Code page 1251, not among the codes above, still yields the face name MS Gothic.
    EXPECT_STREQ(languageOf(1251).faceName, "MS Gothic");
    // Restores Japanese so that later tests start from 932.
    setLanguage("JP");
}

TEST(LanguageTest, ResourceModuleIsTheExecutableUntilSet) {
    HMODULE executable = resourceModule();
    EXPECT_NE(executable, nullptr);
    // Any non-null pointer serves as a handle here; it is only stored and returned.
    HMODULE language = reinterpret_cast<HMODULE>(&executable);
    setResourceModule(language);
    EXPECT_EQ(resourceModule(), language);
    // nullptr goes back to the executable's own module.
    setResourceModule(nullptr);
    EXPECT_EQ(resourceModule(), executable);
}

} // namespace
