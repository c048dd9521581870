/*
 * Tests the conversion between backslash names and POSIX paths in platform, both ways. It also
 * tests the case-insensitive lookup that keeps the on-disk spelling of existing names, along with
 * code-page edge cases. FCPathName is checked for resolving, editing and splitting names, and for
 * special folders built from HOME, XDG variables and TMPDIR. The CD drive "%:" resolves through
 * LUMIVEX_CD_FOLDER, and a failed conversion reports its reason through platform::lastError.
 */
#include "FileFixture.h"

#include "foundation/FCFile.h"
#include "foundation/FCFileUty.h"
#include "foundation/FCPathName.h"
#include "platform/files/Path.h"
#include "platform/system/SystemError.h"

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// The current directory with a trailing backslash, which is how FCPathName renders a folder.
std::string currentDirectory() {
    return *platform::currentDirectory() + "\\";
}

} // namespace

// Drive letters are dropped and backslashes become slashes. Doubled separators collapse, a server
// name becomes a top-level folder, and a drive-relative name such as "D:x-none" loses its drive
// and stays relative.
TEST(PosixPath, MapsSeparatorsDrivesAndNetworkNames) {
    const struct {
        const char* windows;
        const char* posix;
    } cases[] = {
        {"C:\\lumivex-none\\b\\c.txt", "/lumivex-none/b/c.txt"},
        {"q:\\lumivex-none\\", "/lumivex-none/"},
        {"\\\\srv-none\\share\\x", "/srv-none/share/x"},
        {"\\lumivex-none\\x", "/lumivex-none/x"},
        {"sub-none\\x.txt", "sub-none/x.txt"},
        {"D:x-none", "x-none"},
        {"C:\\lumivex-none\\\\b/c", "/lumivex-none/b/c"},
        {"C:\\", "/"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(platform::toPosixPath(entry.windows), std::optional<std::string>(entry.posix))
            << entry.windows;
    }
}

// Each error code is checked right after its own call, because lastError holds the most recent
// failure.
TEST(PosixPath, RefusesEmptyNamesAndAnUnresolvedCdDrive) {
    EXPECT_FALSE(platform::toPosixPath("%:\\data\\a.dat"));
    EXPECT_EQ(platform::lastError(), ERROR_NOT_READY);
    EXPECT_FALSE(platform::toPosixPath(""));
    EXPECT_EQ(platform::lastError(), ERROR_PATH_NOT_FOUND);
}

// Only absolute paths gain the "C:" drive. Relative ones just switch their separators.
TEST(PosixPath, AbsolutePathsComeBackWithTheRootDrive) {
    EXPECT_EQ(platform::toWindowsPath("/home/me/game"), "C:\\home\\me\\game");
    EXPECT_EQ(platform::toWindowsPath("/"), "C:\\");
    EXPECT_EQ(platform::toWindowsPath("rel/x"), "rel\\x");
}

using PathLookup = FileFixture;

// Each existing component is matched without regard to case and comes back in its on-disk
// spelling.
TEST_F(PathLookup, FindsNamesThatDifferOnlyInCase) {
    makeFile("Data/Sub/File.TXT", "found");
    const std::string base = root().string();
    EXPECT_EQ(*platform::toPosixPath(windowsName("data\\SUB\\file.txt").c_str()),
              base + "/Data/Sub/File.TXT");
    // A new name lands in the folder that exists under another case.
    EXPECT_EQ(*platform::toPosixPath(windowsName("DATA\\new.txt").c_str()), base + "/Data/new.txt");
    // Components that do not exist keep the spelling requested, and the trailing separator is
    // kept.
    EXPECT_EQ(*platform::toPosixPath(windowsName("DATA\\none\\x\\").c_str()),
              base + "/Data/none/x/");
    // Beyond ASCII too: Greek and full-width letters of the code page.
    makeFile(utf8(u8"ΑΒΓ/Ａ.txt"));
    // The lowercase Greek and full-width letters requested must match the uppercase ones created
    // on disk.
    EXPECT_EQ(*platform::toPosixPath(windowsName("αβγ\\ａ.TXT").c_str()),
              base + utf8(u8"/ΑΒΓ/Ａ.txt"));

    // FCFile opens the file through a differently cased name. The buffer is zeroed so the 5 bytes
    // read form a terminated string.
    FCFile file;
    char bytes[8] = {};
    ASSERT_EQ(file.open(windowsName("DATA\\sub\\FILE.txt").c_str(), OPEN_EXISTING, GENERIC_READ,
                        FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL, true),
              0);
    EXPECT_EQ(file.read(bytes, sizeof bytes), 5u);
    EXPECT_STREQ(bytes, "found");
}

// "表" is 0x95 0x5C in Shift-JIS: its trail byte must not separate names.
// "é" is not in code page 932: the class library sees the folder as "jos?"
// and must reach it under that name.
TEST_F(PathLookup, NamesTheCodePageCannotHoldAreFoundAgain) {
    makeFile(utf8(u8"josé/save.dat"), "saved");
    // Converting the real folder back to a Windows name yields "jos?", and opening a file through
    // that name has to reach the folder again.
    const std::string seen =
        platform::toWindowsPath((root() / fs::u8path(utf8(u8"josé"))).string());
    EXPECT_EQ(seen, windowsName("jos?"));
    FCFile file;
    ASSERT_EQ(file.open((seen + "\\save.dat").c_str(), OPEN_EXISTING, GENERIC_READ, 0, 0, true), 0);
    char bytes[6] = {};
    EXPECT_EQ(file.read(bytes, 5), 5u);
    EXPECT_STREQ(bytes, "saved");
}

TEST_F(PathLookup, ShiftJisTrailByteIsNoSeparator) {
    makeFile(utf8(u8"表/a.txt"), "kanji");
    const std::string folder = windowsName("表");
    // The folder's name must end in the two Shift-JIS bytes, the second being 0x5C, or the test
    // would not cover the case.
    ASSERT_EQ(folder.substr(folder.size() - 2), "\x95\x5C");

    EXPECT_EQ(*platform::toPosixPath(folder.c_str()), root().string() + utf8(u8"/表"));
    FCPathName path(folder.c_str());
    EXPECT_TRUE(path.isFile());
    // fileName returns the whole name instead of cutting it at the 0x5C trail byte.
    EXPECT_STREQ(path.fileName(), "表");
    path.addSeparator();
    // addSeparator appends exactly one backslash after the trail byte.
    EXPECT_EQ(std::string(path), folder + "\\");
    EXPECT_TRUE(FCFileUty::hasAttributes(path, FILE_ATTRIBUTE_DIRECTORY));

    FCFile file;
    ASSERT_EQ(file.open(windowsName("表\\a.txt").c_str(), OPEN_EXISTING, GENERIC_READ, 0, 0, true),
              0);
    char bytes[6] = {};
    EXPECT_EQ(file.read(bytes, 5), 5u);
    EXPECT_STREQ(bytes, "kanji");
}

// A relative name gains the current directory. Server names, drive-relative names, absolute names
// with unreduced "." and ".." parts, and POSIX paths are kept as given. A default or null name
// gives the current directory.
TEST(PathName, ResolvesRelativeNamesAndKeepsFullOnes) {
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"sub\\x.txt", currentDirectory() + "sub\\x.txt"},
        {"\\\\srv\\share\\x", "\\\\srv\\share\\x"},
        {"D:x", "D:x"},
        {"C:\\game\\.\\..\\a", "C:\\game\\.\\..\\a"},
        {"/home/me/save/", "/home/me/save/"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(std::string(FCPathName(entry.name)), entry.expected) << entry.name;
    }
    EXPECT_EQ(std::string(FCPathName()), currentDirectory());
    EXPECT_EQ(std::string(FCPathName(static_cast<const char*>(nullptr))), currentDirectory());
}

// setExtension changes only the last component. The dot in folder "a.b" is ignored so ".bak" is
// appended, and a name ending in a separator is left alone.
TEST(PathName, ExtensionsFoldersAndFileNames) {
    FCPathName path("C:\\a.b\\file");
    path.setExtension(".bak");
    EXPECT_EQ(std::string(path), "C:\\a.b\\file.bak");
    path.set("C:\\a\\file.txt");
    path.setExtension(".bak");
    EXPECT_EQ(std::string(path), "C:\\a\\file.bak");
    path.set("C:\\a\\");
    path.setExtension(".bak");
    EXPECT_EQ(std::string(path), "C:\\a\\");

    // hasExtension ignores case and looks only at the last component, so an empty extension on a
    // folder name is false.
    EXPECT_TRUE(FCPathName("C:\\x\\Game.lnk").hasExtension("LNK"));
    EXPECT_FALSE(FCPathName("C:\\x.lnk\\Game").hasExtension("lnk"));
    EXPECT_FALSE(FCPathName("C:\\x\\").hasExtension(""));

    FCString out("untouched");
    // The bool chooses whether a trailing separator is added. "D:x" has no folder part, so out is
    // left untouched.
    FCPathName("C:\\a\\b.txt").getDirectory(out, false);
    EXPECT_EQ(std::string(out), "C:\\a");
    FCPathName("C:\\a\\b.txt").getDirectory(out, true);
    EXPECT_EQ(std::string(out), "C:\\a\\");
    out = "untouched";
    FCPathName("D:x").getDirectory(out, true);
    EXPECT_EQ(std::string(out), "untouched");
    EXPECT_STREQ(FCPathName("C:\\a\\b.txt").fileName(), "b.txt");
    EXPECT_STREQ(FCPathName("C:\\a\\").fileName(), "");
}

using SpecialFolder = FileFixture;

// XDG_CONFIG_HOME is used as given, but the relative XDG_DATA_HOME is ignored, so code 28 falls
// back to HOME/.local/share. With XDG_DOCUMENTS_DIR unset, code 5 comes from user-dirs.dirs with
// $HOME expanded. Codes the platform has no folder for give an empty name.
TEST_F(SpecialFolder, ShellFoldersFollowHomeAndXdg) {
    const std::string base = root().string();
    ScopedVariable home("HOME", base);
    ScopedVariable config("XDG_CONFIG_HOME", base + "/cfg");
    ScopedVariable data("XDG_DATA_HOME", "relative/ignored");
    ScopedVariable documents("XDG_DOCUMENTS_DIR", "");
    ::unsetenv("XDG_DOCUMENTS_DIR");
    // The comment line and the quoted, variable-bearing value check that the file is parsed rather
    // than taken verbatim.
    makeFile("cfg/user-dirs.dirs", "# written by a tool\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");

    const auto windows = [](const std::string& posix) {
        return platform::toWindowsPath(posix) + "\\";
    };
    const struct {
        int code;
        std::string expected;
    } cases[] = {
        {26, windows(base + "/cfg")},
        {28, windows(base + "/.local/share")},
        {5, windows(base + "/Docs")},
        {40, windows(base)},
        {16, windows(base + "/Desktop")},
        {36, ""},
        {FCPathName::windowsFolder, ""},
        {FCPathName::systemFolder, ""},
        {10, ""},
        {0x1234, ""},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(std::string(FCPathName(entry.code, true)), entry.expected) << entry.code;
    }
    // With false, the same folder comes back without the trailing backslash.
    EXPECT_EQ(std::string(FCPathName(26, false)), platform::toWindowsPath(base + "/cfg"));
}

TEST_F(SpecialFolder, ProcessFolders) {
    ScopedVariable temporary("TMPDIR", root().string());
    // The temporary folder ends in a backslash even though false is passed.
    EXPECT_EQ(std::string(FCPathName(FCPathName::temporaryFolder, false)),
              platform::toWindowsPath(root().string()) + "\\");

    const FCPathName executable(FCPathName::executableFile, false);
    EXPECT_STREQ(executable.fileName(), "test_files");
    FCString folder;
    executable.getDirectory(folder, true);
    // The executable folder with a separator equals the directory taken from the executable's own
    // full name.
    EXPECT_EQ(std::string(FCPathName(FCPathName::executableFolder, true)), std::string(folder));
    EXPECT_TRUE(FCPathName(FCPathName::executableFolder, true).text().length() > 3);
    // An unrecognised code with false gives the current directory, unlike the empty result the
    // cases above show with true.
    EXPECT_EQ(std::string(FCPathName(0x7779, false)), currentDirectory());
}

// The CD drive is looked for until found and then kept, so the unset case
// comes first.
TEST_F(SpecialFolder, CdDriveIsAConfiguredFolderOrNothing) {
    ::unsetenv("LUMIVEX_CD_FOLDER");
    FCPathName missing("%:\\data\\a.dat");
    // With no folder configured, the name stays as written. Opening fails with ERROR_NOT_READY,
    // and no message box is shown.
    EXPECT_EQ(std::string(missing), "%:\\data\\a.dat");
    FCFile file;
    EXPECT_EQ(file.open(missing, OPEN_EXISTING, GENERIC_READ, 0, 0, true), int(ERROR_NOT_READY));
    EXPECT_FALSE(FCFileUty::exists(missing));
    EXPECT_TRUE(boxes().empty());

    makeFile("cd/data/a.dat", "disc");
    ScopedVariable cd("LUMIVEX_CD_FOLDER", (root() / "cd").string());
    // Once the variable is set, "%:" is replaced by that folder in both FCPathName and
    // FCFile::open.
    FCPathName found("%:\\data\\a.dat");
    EXPECT_EQ(std::string(found), windowsName("cd\\data\\a.dat"));
    ASSERT_EQ(file.open("%:\\data\\a.dat", OPEN_EXISTING, GENERIC_READ, 0, 0, true), 0);
    char bytes[5] = {};
    EXPECT_EQ(file.read(bytes, 4), 4u);
    EXPECT_STREQ(bytes, "disc");
}
