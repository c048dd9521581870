/*
 * Checks three kinds of per-user configuration with the user homes redirected into a temporary
 * folder. FCRegistry keys under the current user keep string values from one object to the next in
 * an ini file. UxUserFolder::expand replaces percent-delimited folder names with the texts
 * FCPathName gives. UxUserFolder::configFile builds a configuration file name from a folder and an
 * editor mode. The fixture gives each of its tests a fresh folder and restores the environment
 * afterwards.
 */
#include "app/FCRegistry.h"
#include "app/UxUserFolder.h"
#include "foundation/FCPathName.h"
#include "tests/config/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Points the configuration and data homes into a fresh folder.
class UserHomeTest : public ::testing::Test {
protected:
    // Records each variable's prior value, or that it was unset, before overwriting it, so
    // TearDown can put the environment back exactly; the homes then point at the config and data
    // subfolders of this test's folder.
    void SetUp() override {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("XDG_CONFIG_HOME", temp.path("config").c_str(), 1);
        setenv("XDG_DATA_HOME", temp.path("data").c_str(), 1);
    }
    void TearDown() override {
        for (auto& [name, value] : saved) {
            // A variable that was unset before is removed again rather than left set to an empty
            // text.
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
    }
    TempFolder temp;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(UserHomeTest, RegistryValuesPersistPerUser) {
    // An object that was never opened refuses writes and reads as an empty text, and a null root
    // fails to open.
    FCRegistry closed;
    EXPECT_FALSE(closed.setString("SystemDefaultEUDCFont", "x"));
    EXPECT_STREQ(closed.getString("SystemDefaultEUDCFont"), "");
    EXPECT_FALSE(closed.open(HKEY(nullptr), "EUDC\\932"));

    FCRegistry key;
    // Opening a key that holds nothing yet under the current user succeeds, and its unset value
    // reads empty.
    ASSERT_TRUE(key.open(HKEY_CURRENT_USER, "EUDC\\932", REG_OPTION_NON_VOLATILE, nullptr));
    EXPECT_STREQ(key.getString("SystemDefaultEUDCFont"), "");
    EXPECT_TRUE(key.setString("SystemDefaultEUDCFont", "C:\\fonts\\表.tte"));
    key.close();
    // After close the object is back in the unopened state, so writes fail again.
    EXPECT_FALSE(key.setString("SystemDefaultEUDCFont", "closed"));

    FCRegistry again;
    ASSERT_TRUE(again.open(HKEY_CURRENT_USER, "EUDC\\932"));
    // A second object opened on the same path sees the value the first one wrote, read back from
    // the file checked next.
    EXPECT_STREQ(again.getString("SystemDefaultEUDCFont"), "C:\\fonts\\表.tte");
    EXPECT_TRUE(std::filesystem::exists(temp.path("config/lumivex/registry.ini")));
}

TEST_F(UserHomeTest, UserFolderNamesExpand) {
    // Both texts come from FCPathName for the numbers 28 and 26; they are what "%LocalData%" and
    // "%AppData%" must expand to.
    FCString local = FCPathName(28, true).text();
    FCString roaming = FCPathName(26, true).text();
    ASSERT_GT(local.length(), 0);
    // Each name is replaced where it stands and the text around it is kept: the local text, then
    // "game\\", then the roaming text.
    FCString expanded = UxUserFolder::expand("%LocalData%game\\%AppData%");
    FCString expected(local);
    expected.append("game\\");
    expected.append(roaming);
    EXPECT_STREQ(expanded, expected);
    // Text without a percent name comes back unchanged.
    EXPECT_STREQ(UxUserFolder::expand("userdata\\"), "userdata\\");
}

TEST(UserFolderTest, ConfigurationFileByEditorMode) {
    struct Case {
        const char* folder;
        int mode;
        const char* expected;
    } cases[] = {
        {"userdata\\", 0, "userdata\\config.rnf"},    {"userdata", 1, "userdata\\config.posit.rnf"},
        {"C:\\u\\", 2, "C:\\u\\config.layouter.rnf"}, {"C:\\u\\", 3, "C:\\u\\config.rnf"},
        {"C:\\表", 0, "C:\\表\\config.rnf"}, // 表 ends in the byte 0x5C
        {"C:\\ソ\\", 0, "C:\\ソ\\config.rnf"},        {"", 0, "config.rnf"},
    };
    // A separator is added only when the folder lacks one, mode 3 gives the same name as mode 0,
    // and an empty folder yields the bare file name; "C:\\表" still gets a separator, so the test
    // for a trailing backslash has to look at whole characters, not the last byte.
    for (const Case& c : cases) {
        EXPECT_STREQ(UxUserFolder::configFile(c.folder, c.mode), c.expected) << c.folder;
    }
}

} // namespace
