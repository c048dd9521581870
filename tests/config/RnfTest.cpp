/*
 * Exercises UxRnf, a store of key=value settings texts, through parsing, typed reads with
 * defaults, files it is bound to and saves, "%n%" variables and scrambled files, and FCKeyFile,
 * which works on the same files. The saved files shown list entries in key order (fMaxLaunch
 * before SAR, so upper case does not sort first) and put each multi-line value between "<--" and
 * "-->" lines. Two tests have several objects write one file, and they check that no object's keys
 * are lost. Values are compared through valueOf, which turns a failed read into "(missing)".
 */
#include "app/FCKeyFile.h"
#include "app/UxRnf.h"
#include "foundation/UxTextScrambler.h"
#include "platform/files/Path.h"
#include "tests/config/TempFolder.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Returns "(missing)" when getString finds no key, so a missing key and an empty value stay apart
// in the comparisons.
std::string valueOf(const UxRnf& rnf, const char* key) {
    FCString value;
    return rnf.getString(value, key) ? value.text() : "(missing)";
}

TEST(RnfParseTest, LinesBlocksAndComments) {
    UxRnf rnf;
    rnf.parse("; comment\n"
              "  plain = value\ttrailing comment\n"
              "\t\x81\x40spaced==  x y \n" // a full-width space before the key
              "dup=first\n"
              "dup=second\n"
              "novalue\n"
              "path=C:\\表\\ソ\\\n"
              "<--\n"
              "lines=one\n"
              ";not part of it\n"
              "  two\n"
              "three\tkept\n"
              "-->\n"
              "<--\t1\n"
              "joined=a\n"
              "b\n"
              "-->\n"
              "<--\t2\n"
              "cut=x\n"
              "y\tgone\n"
              "-->\n"
              "<--\n"
              "-->\n"
              "<--\n"
              "open=never closed\n"
              "more\n",
              true);
    // Traced against the input: surrounding spaces and the full-width space go, a tab ends the
    // value, a second '=' and the spaces after it are skipped ("==  x y " gives "x y " with its
    // trailing space), the first of two equal keys wins, a line without '=' is a key with an empty
    // value, and backslashes after multibyte characters stay.
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {{"plain", "value"},   {"spaced", "x y "},       {"dup", "first"},
                 {"novalue", ""},      {"path", "C:\\表\\ソ\\"}, {"lines", "one\ntwo\nthree\tkept"},
                 {"joined", "ab"},     {"cut", "x\ny"},          {"open", "(missing)"},
                 {"-->", "(missing)"}, {"<--", "(missing)"}};
    // In a plain "<--" block the following lines join with newlines, comment lines drop out and
    // leading spaces go but tabs stay; "<--\t1" joins with nothing ("ab"), "<--\t2" joins with
    // newlines and cuts each line at a tab ("x\ny"); an empty or unclosed block adds nothing, and
    // the markers are never keys.
    for (const Case& c : cases) {
        EXPECT_EQ(valueOf(rnf, c.key), c.value) << c.key;
    }
    // The eight entries are plain, spaced, dup, novalue, path, lines, joined and cut.
    EXPECT_EQ(rnf.entries().size(), 8u);
}

TEST(RnfParseTest, IndexedKeysNumbersAndDefaults) {
    UxRnf rnf;
    rnf.parse("wincnf3=abc\ndefwin=0x10\n", true);
    FCString text;
    int number = 0;
    // The third argument here is an index appended to the key, so "wincnf" with 3 reads "wincnf3".
    EXPECT_TRUE(rnf.getString(text, "wincnf", 3));
    EXPECT_STREQ(text, "abc");
    // "0x10" is read as hexadecimal, 16.
    EXPECT_TRUE(rnf.getInt(number, "defwin"));
    EXPECT_EQ(number, 16);
    // A missing key writes the default into the out value: number was 16 and becomes 0, and with
    // the last argument false nothing is stored.
    EXPECT_FALSE(rnf.getInt(number, "sx", 0, -1, false));
    EXPECT_EQ(number, 0);
    // The call still reports false for the missing key, but with the last argument true the
    // default is also stored as an entry.
    EXPECT_FALSE(rnf.getString(text, "fExpl", "32,0,0,0,0", -1, true));
    EXPECT_STREQ(text, "32,0,0,0,0");
    EXPECT_EQ(valueOf(rnf, "fExpl"), "32,0,0,0,0"); // stored
    rnf.setInt("sw", -3);
    rnf.remove("wincnf", 3);
    // The remaining entries come out in key order, numbers kept as written ("0x10"), and the
    // integer -3 written in decimal.
    EXPECT_EQ(rnf.text(), "defwin=0x10\nfExpl=32,0,0,0,0\nsw=-3\n");
}

class RnfFileTest : public ::testing::Test {
protected:
    std::string file(const std::string& name = "config.rnf") {
        return platform::toWindowsPath(temp.path(name));
    }
    TempFolder temp;
};

TEST_F(RnfFileTest, SavesAndLoadsMultiLineValuesUnchanged) {
    {
        UxRnf rnf(file().c_str());
        rnf.setString("b", "line one\nline two");
        rnf.setString("a", "表\\");
    } // saved by the destructor
    // Keys come out sorted, "a" before "b" although they were set the other way round, and the
    // two-line value is wrapped in a block.
    EXPECT_EQ(temp.read("config.rnf"), "a=表\\\n<--\nb=line one\nline two\n-->\n");
    UxRnf again(file().c_str());
    again.setFlags(0);
    EXPECT_EQ(valueOf(again, "b"), "line one\nline two");
    EXPECT_EQ(valueOf(again, "a"), "表\\");
}

TEST_F(RnfFileTest, EmptySaveDeletesOnlyWhenAsked) {
    temp.write("config.rnf", "x=1\n");
    UxRnf rnf(file().c_str());
    rnf.setFlags(0);
    rnf.remove("x");
    // nullptr means the bound file; with false an empty store still writes an empty file, with
    // true the file is deleted instead.
    EXPECT_TRUE(rnf.save(nullptr, false));
    EXPECT_EQ(temp.read("config.rnf"), "");
    EXPECT_TRUE(rnf.save(nullptr, true));
    EXPECT_EQ(temp.fileCount(), 0);
    UxRnf unbound;
    // Without a bound file there is nowhere to save.
    EXPECT_FALSE(unbound.save());
}

TEST_F(RnfFileTest, ParsingTextUnbindsTheAutomaticSave) {
    temp.write("config.rnf", "x=1\n");
    {
        UxRnf rnf(file().c_str());
        // The file's x=1 is replaced by the parsed text, and the destructor does not write it
        // back, as the unchanged file shows.
        rnf.parse("y=2\n", false);
        EXPECT_EQ(rnf.text(), "y=2\n");
    }
    EXPECT_EQ(temp.read("config.rnf"), "x=1\n");
}

TEST_F(RnfFileTest, VariablesAreSubstitutedBeforeParsing) {
    temp.write("scene.rnf", "name=%1%-%12%\n%1%=key\n");
    UxRnf rnf;
    rnf.setFlags(0);
    rnf.addVariable(1, "one");
    rnf.addVariable(12, "twelve");
    // Variables are replaced before parsing, so a key can come from one, and "%12%" is matched
    // whole rather than as "%1%" followed by "2%".
    EXPECT_TRUE(rnf.load(file("scene.rnf").c_str()));
    EXPECT_EQ(valueOf(rnf, "name"), "one-twelve");
    EXPECT_EQ(valueOf(rnf, "one"), "key");
    // A failed load leaves the store empty rather than keeping the earlier entries.
    EXPECT_FALSE(rnf.load(file("missing.rnf").c_str()));
    EXPECT_TRUE(rnf.entries().empty());
}

// Saving to the bound file keeps what the object reads: the entries of
// another file it loaded, and the values put in for "%n%" variables (the
// file keeps the variables as written).
TEST_F(RnfFileTest, SavingKeepsLoadedEntriesAndVariableValues) {
    temp.write("config.rnf", "old=1\nname=%1%\n");
    temp.write("other.rnf", "fromOther=2\n");
    UxRnf rnf(file().c_str());
    rnf.setFlags(0);
    rnf.addVariable(1, "one");
    ASSERT_TRUE(rnf.load(file().c_str()));
    EXPECT_EQ(valueOf(rnf, "name"), "one");
    rnf.setString("added", "3");
    ASSERT_TRUE(rnf.save());
    EXPECT_EQ(valueOf(rnf, "name"), "one");
    EXPECT_EQ(valueOf(rnf, "added"), "3");
    // The file keeps "%1%" while the object reads "one", and the new key takes its place in key
    // order.
    EXPECT_EQ(temp.read("config.rnf"), "added=3\nname=%1%\nold=1\n");

    ASSERT_TRUE(rnf.load(file("other.rnf").c_str()));
    ASSERT_TRUE(rnf.save());
    EXPECT_EQ(valueOf(rnf, "fromOther"), "2");
    // Loading the second file replaced the entries, yet save still writes to the bound file, so
    // config.rnf now holds only fromOther.
    EXPECT_EQ(valueOf(rnf, "old"), "(missing)");
    EXPECT_EQ(temp.read("config.rnf"), "fromOther=2\n");
    EXPECT_EQ(temp.read("other.rnf"), "fromOther=2\n");
}

// Scrambles the body in place with the given seed and puts before it a declaration line naming
// type 1 and that seed, ending in CRLF like the body.
std::string scrambledFile(DWORD seed, std::string body) {
    UxTextScrambler(seed).scramble(body.data(), body.size());
    return "rnftype = 1, " + std::to_string(seed) + "\r\n" + body;
}

TEST_F(RnfFileTest, ScrambledFilesAreReadAndNeverWrittenOver) {
    std::string original =
        scrambledFile(123456789, "title=表示\\\r\n<--\r\nlong=a\r\nb\r\n-->\r\n");
    temp.write("game.rnf", original);
    {
        UxRnf rnf(file("game.rnf").c_str());
        EXPECT_TRUE(rnf.isScrambled());
        EXPECT_EQ(valueOf(rnf, "title"), "表示\\");
        EXPECT_EQ(valueOf(rnf, "long"), "a\nb");
        rnf.setString("title", "changed");
        // Saving over a scrambled source file is refused.
        EXPECT_FALSE(rnf.save());
        // A copy elsewhere is plain and readable again.
        EXPECT_TRUE(rnf.save(file("copy.rnf").c_str()));
    }
    // The scrambled source is byte for byte unchanged even after the destructor ran.
    EXPECT_EQ(temp.read("game.rnf"), original);
    // The copy uses LF line ends and key order; the CRLF of the source was read as line ends, and
    // the value "a\nb" went back into a block.
    EXPECT_EQ(temp.read("copy.rnf"), "<--\nlong=a\nb\n-->\ntitle=changed\n");
}

TEST_F(RnfFileTest, OtherDeclarationsAreReadPlain) {
    // Type 2 is not the scrambled declaration, so the rest of the file is read as plain text.
    temp.write("plain.rnf", "rnftype=2,99\nkey=value\n");
    UxRnf rnf(file("plain.rnf").c_str());
    rnf.setFlags(0);
    EXPECT_FALSE(rnf.isScrambled());
    EXPECT_EQ(valueOf(rnf, "key"), "value");
}

TEST_F(RnfFileTest, TwoWritersOfOneFileKeepEachOthersKeys) {
    temp.write("config.rnf", "shared=0\ngone=1\n<--\nblock=a\nb\n-->\n");
    FCKeyFile window;
    ASSERT_TRUE(window.open(file().c_str()));
    {
        UxRnf settings(file().c_str());
        settings.setString("systemSE", "1,0,5");
        settings.remove("gone");
    }
    window.setInt("defwin", 2);
    window.setString("wincnf1", "800,600");
    EXPECT_EQ(window.getInt("gone", -1), 1); // its own view is not refreshed
    // The save lays window's two changes onto the file as settings left it: systemSE stays, gone
    // stays removed, block and shared come through, all in key order.
    EXPECT_TRUE(window.save());
    EXPECT_EQ(temp.read("config.rnf"),
              "<--\nblock=a\nb\n-->\ndefwin=2\nshared=0\nsystemSE=1,0,5\nwincnf1=800,600\n");
    // After the save window reads the merged file, so gone is now missing.
    EXPECT_EQ(window.getInt("gone", -1), -1);
}

TEST_F(RnfFileTest, ConcurrentWritersLoseNoKey) {
    constexpr int writers = 4, rounds = 10;
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            for (int r = 0; r < rounds; ++r) {
                UxRnf rnf(file().c_str());
                // Stores value r under key "w" with index w*100+r, so each writer and round names
                // its own key, for example w205=5 for writer 2 in round 5; each object saves as it
                // is destroyed.
                rnf.setInt("w", r, w * 100 + r);
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    UxRnf result(file().c_str());
    result.setFlags(0);
    // 4 writers times 10 rounds give 40 distinct keys, so any count below 40 means a save dropped
    // another writer's key.
    EXPECT_EQ(result.entries().size(), size_t(writers * rounds));
}

TEST_F(RnfFileTest, KeyFileReadsWritesAndDefaults) {
    FCKeyFile keys;
    keys.setInt("unbound", 1); // nothing while no file is bound
    EXPECT_FALSE(keys.save());
    // Opening a missing file fails but still binds it, as the successful save below shows.
    EXPECT_FALSE(keys.open(file().c_str()));
    // The getters return the given default for any missing key.
    EXPECT_EQ(keys.getInt("defwin", 1), 1);
    EXPECT_TRUE(keys.getBool("restoreWindow", true));
    EXPECT_STREQ(keys.getString("fExpl", "32,0,0,0,0"), "32,0,0,0,0");
    keys.setInt("fMaxLaunch", 1);
    keys.setString("SAR", "4:3");
    EXPECT_TRUE(keys.save());
    keys.close();
    // Only the two keys set after binding are written; the earlier unbound set left nothing.
    EXPECT_EQ(temp.read("config.rnf"), "fMaxLaunch=1\nSAR=4:3\n");
    EXPECT_TRUE(keys.open(file().c_str()));
    // The stored "1" reads back as true.
    EXPECT_TRUE(keys.getBool("fMaxLaunch", false));
    EXPECT_STREQ(keys.getString("SAR", ""), "4:3");
}

} // namespace
