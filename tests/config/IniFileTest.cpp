/*
 * Tests FCIniFile and UxGameSettings against files in a temporary folder. textsOf and numbersOf
 * flatten every setting into one vector each, so a whole set of defaults or read values is checked
 * in one comparison. The settings tests set fields directly to check clamping and how recmax,
 * NoAbortCheck and FLAGS decide the derived options.
 */
#include "app/FCIniFile.h"
#include "app/UxGameSettings.h"
#include "platform/files/Path.h"
#include "tests/config/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Texts = std::vector<std::string>;
using Numbers = std::vector<int>;

Texts textsOf(const UxGameSettings& s) {
    return {s.language.text(),   s.className.text(), s.title.text(),       s.userFolder.text(),
            s.aboutTitle.text(), s.url.text(),       s.copyright.text(),   s.version.text(),
            s.scenario.text(),   s.entry.text(),     s.plugInFolder.text()};
}

Numbers numbersOf(const UxGameSettings& s) {
    return {s.windowConfigDialog,
            s.scenarioStack,
            s.fit,
            s.viewWidth,
            s.viewHeight,
            s.displayMode,
            s.quiet,
            s.winConfig,
            s.debug,
            s.imeControl,
            s.flags,
            s.recmax,
            s.noAbortCheck,
            s.resize,
            s.resizeMode};
}

class IniFileTest : public ::testing::Test {
protected:
    std::string windowsPath(const std::string& name) {
        return platform::toWindowsPath(temp.path(name));
    }
    TempFolder temp;
};

TEST_F(IniFileTest, MissingFileGivesEveryDefault) {
    FCIniFile ini;
    // Opening a missing file fails. Reading then yields every default, and the count at the end
    // shows that no file was created.
    EXPECT_FALSE(ini.open(windowsPath("Lumivex.ini").c_str()));
    UxGameSettings settings;
    settings.read(ini);
    EXPECT_EQ(textsOf(settings), (Texts{"JP", "Lumivex", "Lumivex", "userdata\\", "", "", "", "",
                                        "hoge", "hege", ""}));
    EXPECT_EQ(numbersOf(settings), (Numbers{0, 2048, 0, 800, 600, 0, 0, 0, 0, 2, 0, -1, -1, 0, 0}));
    EXPECT_EQ(settings.scenarioStackKb(), 2048);
    EXPECT_FALSE(settings.remembersMaximised());
    EXPECT_EQ(temp.fileCount(), 0);
}

TEST_F(IniFileTest, ReadsEveryKeyOfTheSettingsFile) {
    temp.write("Lumivex.ini", "[setting]\r\nI18N=EN, lang_en.dll\r\nCLASS=MyGame\r\nWINCNF=1\r\n"
                              "SS_SCENARIO=4096\r\nTITLE=表示\r\nFIT=2\r\nW_VIEW=1280\r\n"
                              "H_VIEW=0x2D0\r\nUSER_FOLDER=%AppData%My\\\r\nDPMODE=3\r\nQUIET=1\r\n"
                              "WinConfig=1\r\nPLUGIN_FOLDER=plugins\r\n"
                              "[copyright]\r\nTITLE=About\r\nURL=http://x\r\nCOPYRIGHT=a\\nb\r\n"
                              "VERSION=1.2.345\r\n"
                              "[release]\r\ndebug=1\r\nscenario=game\r\nentry=start\r\n"
                              "[option]\r\nIMECtrl=0\r\nFLAGS=18\r\nrecmax=\r\nNoAbortCheck=5\r\n"
                              "resize=1\r\nresizeMode=7\r\n");
    FCIniFile ini;
    ASSERT_TRUE(ini.open(windowsPath("Lumivex.ini").c_str()));
    UxGameSettings s;
    s.read(ini);
    // Values keep their text as written. "a\nb" stays a backslash followed by n, and "%AppData%"
    // is not expanded.
    EXPECT_EQ(textsOf(s), (Texts{"EN, lang_en.dll", "MyGame", "表示", "%AppData%My\\", "About",
                                 "http://x", "a\\nb", "1.2.345", "game", "start", "plugins"}));
    // H_VIEW is read as hex: 0x2D0 is 720.
    EXPECT_EQ(numbersOf(s), (Numbers{1, 4096, 2, 1280, 720, 3, 1, 1, 1, 0, 18, 0, 5, 1, 7}));
    // recmax present but empty reads 0, not the default: remembering is off
    // although FLAGS bit 1 is set; NoAbortCheck 5 leaves it to FLAGS bit 4.
    EXPECT_FALSE(s.remembersMaximised());
    EXPECT_TRUE(s.skipsAbortCheck());
}

// In these cases the stack falls back to 2048 below 2048 (100, -5) and to 32768 above it (99999,
// 32769). A recmax of -1 defers to FLAGS bit 1 (2 gives true, 0 gives false), and a recmax of 0
// gives false even with that bit set. With NoAbortCheck at its default, skipsAbortCheck follows
// FLAGS bit 4 (0x10).
TEST(GameSettingsTest, StackIsClampedAndFlagsDecideUndecidedOptions) {
    struct Case {
        int stack, expectedStack, recmax, flags;
        bool remembers;
    } cases[] = {{100, 2048, -1, 2, true},  {99999, 32768, 0, 2, false},
                 {4096, 4096, 1, 0, true},  {2048, 2048, -1, 0, false},
                 {-5, 2048, 7, 0x12, true}, {32769, 32768, 2, 0x10, false}};
    for (const Case& c : cases) {
        UxGameSettings s;
        s.scenarioStack = c.stack;
        s.recmax = c.recmax;
        s.flags = c.flags;
        EXPECT_EQ(s.scenarioStackKb(), c.expectedStack);
        EXPECT_EQ(s.remembersMaximised(), c.remembers) << c.recmax << " " << c.flags;
        EXPECT_EQ(s.skipsAbortCheck(), (c.flags & 0x10) != 0);
    }
}

TEST_F(IniFileTest, WritesThroughTheCurrentSection) {
    FCIniFile ini;
    // While no file is open, writes fail and reads return "" rather than the given default.
    EXPECT_FALSE(ini.writeString("system", "sx", "1")); // closed
    EXPECT_STREQ(ini.getString("sx", "d", "system"), "");
    // Opening with true creates an empty file where none exists.
    ASSERT_TRUE(ini.open(windowsPath("Lumivex.ini").c_str(), true));
    EXPECT_EQ(temp.read("Lumivex.ini"), "");
    // Writes that name no section, like writeInt, go to the section set here.
    ini.setSection("system");
    EXPECT_TRUE(ini.writeInt("sx", -40));
    EXPECT_TRUE(ini.writeString("system", "name", "表"));
    // Key lookup ignores case, so "SX" finds the key written as "sx".
    EXPECT_EQ(ini.getInt("SX", 0), -40);
    EXPECT_STREQ(ini.getString("NAME"), "表");
    // The object itself converts to the last string it read.
    EXPECT_STREQ(ini, "表");
    // A null value removes the key, so the next read returns the default 9.
    EXPECT_TRUE(ini.writeString("system", "name", nullptr));
    EXPECT_EQ(ini.getInt("name", 9), 9);
    ini.close();
    // After close, reads return "" again.
    EXPECT_STREQ(ini.getString("sx", "", "system"), "");
}

TEST_F(IniFileTest, RelativeNamesAreTakenFromTheCurrentDirectory) {
    temp.write("Lumivex.ini", "[setting]\nCLASS=Here\n");
    char previous[4096];
    ASSERT_TRUE(getcwd(previous, sizeof previous));
    // The file is opened by a bare name. Resolving it against the working directory needs the
    // temporary folder to be current.
    ASSERT_EQ(chdir(temp.folder().c_str()), 0);
    FCIniFile ini;
    bool opened = ini.open("Lumivex.ini");
    EXPECT_STREQ(ini.getString("CLASS", "", "setting"), "Here");
    // The previous directory is restored so that later tests run from where they started.
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_TRUE(opened);
}

} // namespace
