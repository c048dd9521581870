/*
 * Tests FCFileEnumeration's wildcard matching and the encoding of the names it returns.
 * FCFileUty::remove is tested with its confirmation boxes, its handling of links, and its error
 * and progress callbacks. Further tests cover the default error handler's boxes and return values
 * and the folder-creation and attribute functions. Every path is given in Windows form through
 * windowsName, and boxes are answered from the headless backend's queue or by its default.
 */
#include "FileFixture.h"

#include "foundation/FCFileEnumeration.h"
#include "foundation/FCFileUty.h"
#include "foundation/FCPathName.h"
#include "platform/text/CodePage.h"

#include <filesystem>

namespace fs = std::filesystem;

using FolderEnumeration = FileFixture;

TEST_F(FolderEnumeration, MatchesWindowsWildcardsAndSkipsDotNames) {
    // ".hidden" is expected never to be listed, and "Sub/x.txt" makes a folder Sub holding one
    // file.
    for (const char* name : {"b.TXT", "a.txt", "c.dat", "noext", ".hidden", "Sub/x.txt"}) {
        makeFile(name);
    }
    makeFile(utf8(u8"ｚ.ＰＮＧ"));
    const struct {
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"*.*", {"a.txt", "b.TXT", "c.dat", "noext", "Sub\\", "ｚ.ＰＮＧ"}},
        {"*", {"a.txt", "b.TXT", "c.dat", "noext", "Sub\\", "ｚ.ＰＮＧ"}},
        {"Ｚ.?ｎ?", {"ｚ.ＰＮＧ"}},
        {"*.txt", {"a.txt", "b.TXT"}},
        {"?.DAT", {"c.dat"}},
        {"s*", {"Sub\\"}},
        {"NOEXT", {"noext"}},
        {"*.png", {}},
        {"missing\\*.*", {}},
    };
    for (const auto& entry : cases) {
        FCFileEnumeration enumeration;
        // The pattern is a full Windows path, and current() returns full Windows paths as well.
        enumeration.open(windowsName(entry.pattern).c_str());
        std::vector<std::string> found;
        while (enumeration.next()) {
            found.push_back(std::string(enumeration.current()));
        }
        std::vector<std::string> expected;
        for (const std::string& name : entry.names) {
            expected.push_back(windowsName(name));
        }
        EXPECT_EQ(found, expected) << entry.pattern;
    }
}

TEST_F(FolderEnumeration, ShiftJisNamesComeBackInTheCodePage) {
    makeFile(utf8(u8"表/a.txt"));
    FCFileEnumeration enumeration;
    enumeration.open(windowsName("*.*").c_str());
    ASSERT_TRUE(enumeration.next());
    // The folder's name is compared as bytes in the current code page, not as UTF-8, and it ends
    // with a backslash.
    EXPECT_EQ(std::string(enumeration.current()), windowsName("\x95\x5C\\"));
    EXPECT_FALSE(enumeration.next());
}

using FolderRemoval = FileFixture;

TEST_F(FolderRemoval, ReadOnlyFileAsksOnceThenForcesTheRest) {
    for (const char* name : {"t/r.txt", "t/s.txt", "t/u/v.txt", "t/w.txt"}) {
        makeFile(name);
    }
    fs::permissions(root() / "t/r.txt", fs::perms::owner_read);
    fs::permissions(root() / "t/u/v.txt", fs::perms::owner_read);
    // Two files are read-only, but only one Yes is queued. The test expects one box for the first
    // file; the second is then forced without asking.
    answer({IDYES});
    EXPECT_TRUE(FCFileUty::remove(windowsName("t\\").c_str(), 0, nullptr, nullptr, nullptr));
    EXPECT_FALSE(fs::exists(root() / "t"));
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "FCFileUty - remove");
    EXPECT_EQ(shown[0].text, platform::toUtf8(windowsName("t\\r.txt")) +
                                 utf8(u8" は\n読み込み専用です。強制削除を試みますか？"));
}

TEST_F(FolderRemoval, DeclinedReadOnlyFileIsSkippedAndTheFolderStays) {
    makeFile("t/r.txt");
    makeFile("t/s.txt");
    fs::permissions(root() / "t/r.txt", fs::perms::owner_read);
    // No to forcing, No to stopping; then the folder is not empty: No.
    EXPECT_FALSE(FCFileUty::remove(windowsName("t\\").c_str(), 0, nullptr, nullptr, nullptr));
    EXPECT_TRUE(fs::exists(root() / "t/r.txt"));
    // The writable file is removed even though the folder stays.
    EXPECT_FALSE(fs::exists(root() / "t/s.txt"));
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, utf8(u8"削除処理を中断しますか？"));
    EXPECT_EQ(shown[2].text, platform::toUtf8(windowsName("t\\")) +
                                 utf8(u8" は\n空ではありません。処理を中断しますか？"));
}

TEST_F(FolderRemoval, NeverFollowsLinksOutOfTheTree) {
    makeFile("outside/keep.txt", "keep");
    makeFile("outside/deep/keep.txt", "keep");
    fs::permissions(root() / "outside/keep.txt", fs::perms::owner_read);
    makeFile("tree/inner/file.txt");
    // The tree holds a link to a folder outside it, a link to a read-only file outside it, and a
    // dangling link; topLink points at the outside folder as a whole.
    fs::create_directory_symlink(root() / "outside", root() / "tree/inner/folderLink");
    fs::create_symlink(root() / "outside/keep.txt", root() / "tree/fileLink");
    fs::create_symlink(root() / "gone", root() / "tree/dangling");
    fs::create_directory_symlink(root() / "outside", root() / "topLink");

    EXPECT_TRUE(FCFileUty::remove(windowsName("tree\\").c_str(), 1, nullptr, nullptr, nullptr));
    EXPECT_TRUE(FCFileUty::remove(windowsName("topLink\\").c_str(), 1, nullptr, nullptr, nullptr));
    // symlink_status checks the names themselves, so a link that survived would count even if it
    // was dangling.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root() / "tree")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root() / "topLink")));
    EXPECT_EQ(contents("outside/keep.txt"), "keep");
    EXPECT_EQ(contents("outside/deep/keep.txt"), "keep");
    // The file outside the tree keeps its read-only permission, so forcing never reached it.
    EXPECT_EQ(fs::status(root() / "outside/keep.txt").permissions(), fs::perms::owner_read);
    EXPECT_TRUE(boxes().empty());
}

namespace {

struct Call {
    DWORD flags;
    DWORD error;
    std::string path;
};

struct Recorder {
    std::vector<Call> calls;
    int answer;
    std::vector<LPARAM> stages;
};

// recordProgress reaches the recorder through this pointer, which is set before each call to
// remove.
Recorder* recorder;

int recordError(DWORD flags, DWORD* error, const char* path, int, void* user) {
    auto* self = static_cast<Recorder*>(user);
    // Records the flags, error code and path of each call, then returns the test's chosen answer.
    self->calls.push_back({flags, *error, path});
    return self->answer;
}

void recordProgress(int stage, LPARAM value, LPARAM) {
    // Stage 1 is recorded as -1 and every other stage as its value, which gives the expected {-1,
    // 0}.
    recorder->stages.push_back(stage == 1 ? -1 : value);
}

} // namespace

TEST_F(FolderRemoval, ErrorHandlerDecidesAndAnAnswerOfZeroIsNoSuccess) {
    // Whatever the handler answers, a failed removal returns false, an answer of 0 included.
    for (int answer : {FCFileUty::stopRemoval, FCFileUty::skipItem, 0}) {
        Recorder record{{}, answer, {}};
        recorder = &record;
        const std::string missing = windowsName("missing.txt");
        EXPECT_FALSE(FCFileUty::remove(missing.c_str(), 0, recordProgress, recordError, &record));
        ASSERT_EQ(record.calls.size(), 1u);
        EXPECT_EQ(record.calls[0].flags, FCFileUty::removingFile);
        EXPECT_EQ(record.calls[0].error, ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(record.calls[0].path, missing);
        EXPECT_EQ(record.stages, (std::vector<LPARAM>{-1, 0}));
    }
    // A null path returns false.
    EXPECT_FALSE(FCFileUty::remove(nullptr, 0, nullptr, nullptr, nullptr));
}

TEST_F(FolderRemoval, DefaultHandlerAnswersByErrorCode) {
    makeFile("r.txt");
    fs::permissions(root() / "r.txt", fs::perms::owner_read);
    const std::string path = windowsName("r.txt");
    const struct {
        DWORD flags;
        DWORD error;
        int reply;
        int action;
        UINT buttons;
        const char8_t* text;
    } cases[] = {
        {0x101, 2, IDOK, 3, MB_OK, u8" が\n見つかりません。削除を中断します。error code: 2"},
        {0x10101, 5, IDOK, 3, MB_OK, u8" への\nアクセスが拒否されました。削除を中止します。"},
        {0x101, 5, IDYES, 0x1004, MB_YESNO, u8" は\n読み込み専用です。強制削除を試みますか？"},
        {0x101, 32, IDRETRY, 4, MB_RETRYCANCEL,
         u8" は\n他のアプリケーションで利用されているため削除できません。"},
        {0x101, 32, IDCANCEL, 2, MB_RETRYCANCEL,
         u8" は\n他のアプリケーションで利用されているため削除できません。"},
        {0x201, 145, IDYES, 3, MB_YESNO, u8" は\n空ではありません。処理を中断しますか？"},
        {0x201, 145, IDNO, 2, MB_YESNO, u8" は\n空ではありません。処理を中断しますか？"},
        {0x101, 999, IDOK, 3, MB_OK,
         u8" の\n削除に失敗しました。削除を中断します。\nerror code: 999"},
    };
    for (const auto& entry : cases) {
        platform::HeadlessDialogs::instance().clearTranscript();
        answer({entry.reply});
        // The error is passed by pointer, so each call gets its own copy.
        DWORD error = entry.error;
        EXPECT_EQ(FCFileUty::defaultErrorHandler(entry.flags, &error, path.c_str(), 0, nullptr),
                  entry.action)
            << entry.error;
        const auto shown = boxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, platform::toUtf8(path) + utf8(entry.text));
        // The box's flags are the case's buttons plus MB_TASKMODAL and MB_SETFOREGROUND.
        EXPECT_EQ(shown[0].flags, entry.buttons | MB_TASKMODAL | MB_SETFOREGROUND);
    }
}

using FolderFunctions = FileFixture;

TEST_F(FolderFunctions, CreatesEveryMissingFolder) {
    // All three missing levels are created. Asking again with a trailing backslash still succeeds,
    // while a path below a regular file fails.
    EXPECT_TRUE(FCFileUty::createDirectory(windowsName("a\\b\\c").c_str()));
    EXPECT_TRUE(fs::is_directory(root() / "a/b/c"));
    EXPECT_TRUE(FCFileUty::createDirectory(windowsName("a\\b\\c\\").c_str()));
    makeFile("file.txt");
    EXPECT_FALSE(FCFileUty::createDirectory(windowsName("file.txt\\x").c_str()));
}

TEST_F(FolderFunctions, AttributesAreTestedAndCleared) {
    makeFile("r.txt");
    makeFile(".hidden");
    // No one can write the file, so it reports FILE_ATTRIBUTE_READONLY and nothing else.
    fs::permissions(root() / "r.txt", fs::perms::owner_read | fs::perms::group_read);
    const std::string path = windowsName("r.txt");
    DWORD attributes = 0;
    EXPECT_TRUE(FCFileUty::exists(path.c_str(), &attributes));
    EXPECT_EQ(attributes, FILE_ATTRIBUTE_READONLY);
    // hasAttributes is true when any of the bits is set, and hasAllAttributes only when every bit
    // is set. The file lacks 0x10, so the two differ.
    EXPECT_TRUE(FCFileUty::hasAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY | 0x10));
    EXPECT_FALSE(FCFileUty::hasAllAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY | 0x10));
    EXPECT_TRUE(FCFileUty::hasAttributes(windowsName(".hidden").c_str(), FILE_ATTRIBUTE_HIDDEN));
    // The root, named with a trailing backslash, reports FILE_ATTRIBUTE_DIRECTORY.
    EXPECT_TRUE(FCFileUty::hasAllAttributes(windowsName().c_str(), FILE_ATTRIBUTE_DIRECTORY));

    EXPECT_TRUE(FCFileUty::clearAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(FCFileUty::hasAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // Once the bit is cleared, clearing it again returns false.
    EXPECT_FALSE(FCFileUty::clearAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // A null path and a missing name both report that nothing exists.
    EXPECT_FALSE(FCFileUty::exists(nullptr));
    EXPECT_FALSE(FCFileUty::exists(windowsName("none").c_str()));
}
