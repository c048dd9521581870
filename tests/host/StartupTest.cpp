// Start-up's small rules: the version string, the language choice and the
// write test of the user folder.
#include "app/main/UxLanguageChoice.h"
#include "app/main/UxUserFolderAccess.h"
#include "app/main/UxVersionString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The middle number is padded to two digits ("2" becomes "02"), while longer ones stay as they are
// ("100"). The last number follows "rev." unchanged. An empty version still yields the frame with
// "00".
TEST(StartupTest, VersionString) {
    struct Case {
        const char* version;
        const char* shown;
    };
    const Case cases[] = {{"1.2.345", "ver.1.02 rev.345"},
                          {"2.5.7", "ver.2.05 rev.7"},
                          {"2.100.7", "ver.2.100 rev.7"},
                          {"3.99.0", "ver.3.99 rev.0"},
                          {"", "ver..00 rev."}};
    for (const Case& c : cases) {
        EXPECT_STREQ(UxVersionString::make(c.version).text(), c.shown) << c.version;
    }
}

// parse trims spaces and tabs and upper-cases the code. Text after a comma names the module. An
// empty module, as in "cns,", counts as none; then JP, EN and CNS map to lang_<code>.dll, and any
// other code, such as CNT, maps to lang_jp.dll.
TEST(StartupTest, LanguageChoice) {
    struct Case {
        const char* setting;
        const char* code;
        const char* module;
    };
    const Case cases[] = {{"JP", "JP", "lang_jp.dll"},
                          {" en ", "EN", "lang_en.dll"},
                          {"cns,", "CNS", "lang_cns.dll"},
                          {"CNT", "CNT", "lang_jp.dll"},
                          {"EN , \tmine.dll ", "EN", "mine.dll"}};
    for (const Case& c : cases) {
        const UxLanguageChoice choice = UxLanguageChoice::parse(c.setting);
        EXPECT_STREQ(choice.code.text(), c.code) << c.setting;
        EXPECT_STREQ(choice.module.text(), c.module) << c.setting;
    }
}

// Each test gets a fresh mkdtemp folder, removed with its contents afterwards.
class WriteTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lvxuser.XXXXXX").string();
        m_folder = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // The trailing "/" gives the folder form that isWritable is passed.
    FCString folder() const { return FCString((m_folder.string() + "/").c_str()); }

    fs::path m_folder;
};

TEST_F(WriteTestTest, TestFileIsRemovedAfterwards) {
    FCString tested;
    // After a successful check the folder is left empty: the check file the test made is gone.
    EXPECT_TRUE(UxUserFolderAccess::isWritable(folder(), "Game.system.dat", tested));
    EXPECT_TRUE(fs::is_empty(m_folder));
}

// A file of the test's name that the test did not make stays.
TEST_F(WriteTestTest, ForeignFileOfTheTestNameStays) {
    // A file made beforehand under the name of the check file.
    std::ofstream(m_folder / "__dummy.write.check__") << "mine";
    FCString tested;
    EXPECT_TRUE(UxUserFolderAccess::isWritable(folder(), "Game.system.dat", tested));
    std::ifstream in(m_folder / "__dummy.write.check__");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "mine");
}

TEST_F(WriteTestTest, ExistingSystemDataIsOpenedNotCreated) {
    std::ofstream(m_folder / "Game.system.dat") << "data";
    FCString tested;
    // An existing system data file is used for the test: tested names it, its 4 bytes stay
    // unchanged, and no check file is left.
    EXPECT_TRUE(UxUserFolderAccess::isWritable(folder(), "Game.system.dat", tested));
    EXPECT_NE(std::string(tested.text()).find("Game.system.dat"), std::string::npos);
    EXPECT_EQ(fs::file_size(m_folder / "Game.system.dat"), 4u);
    EXPECT_FALSE(fs::exists(m_folder / "__dummy.write.check__"));
}

} // namespace
