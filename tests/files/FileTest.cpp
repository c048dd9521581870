/*
 * Exercises FCFile over real files in the fixture's folder, and over a UxMemFile, using
 * Windows-style names, dispositions and access flags. Quiet opens return a system error code
 * without a box. Loud opens and failed transfers show a box through the dialog backend and throw,
 * and the tests check the boxes that were recorded. Rewrites with CREATE_ALWAYS are checked to
 * leave the old file in place until close: the file has to survive a failed write, an exception
 * that interrupts the writer, and a folder taking its place. MendingDialogs replaces the backend
 * so that the file system can change while a box is up.
 */
#include "FileFixture.h"

#include "foundation/Diagnostic.h"
#include "foundation/FCFile.h"
#include "foundation/UxMemFile.h"
#include "platform/files/Path.h"
#include "platform/text/CodePage.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

using FileAccess = FileFixture;

namespace {

int openQuietly(FCFile& file, const std::string& path, DWORD disposition, DWORD access) {
    // Opens with share mode 0 and true as the last argument. In these tests that returns 0 on
    // success and the system error code on failure, without showing a box.
    return file.open(path.c_str(), disposition, access, 0, FILE_ATTRIBUTE_NORMAL, true);
}

// Lists a folder, so the tests can assert that no companion file is left next to a rewritten one.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

} // namespace

TEST_F(FileAccess, WritesReadsSeeksAndTruncates) {
    FCFile file;
    const std::string name = windowsName("a.dat");
    ASSERT_EQ(openQuietly(file, name, CREATE_NEW, GENERIC_READ | GENERIC_WRITE), 0);
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(std::string(file.name()), name);
    EXPECT_EQ(file.write("hello world", 11), 11u);
    // Origin 0 counts from the start and the new position is returned. The read then gets the 11-6
    // = 5 bytes "world", and the zero-filled array ends the string for STREQ.
    EXPECT_EQ(file.seek(0, 6), 6u);
    char bytes[16] = {};
    EXPECT_EQ(file.read(bytes, sizeof bytes), 5u);
    EXPECT_STREQ(bytes, "world");
    EXPECT_EQ(file.read(bytes, sizeof bytes), 0u);
    // Moves from 11 back to 5, and setEnd cuts the file there, leaving "hello".
    EXPECT_EQ(file.skip(-6), 5u);
    file.setEnd();
    // high is preset to 7 to show that size() overwrites it.
    DWORD high = 7;
    EXPECT_EQ(file.size(&high), 5u);
    EXPECT_EQ(high, 0u);

    // fileTime with index 0 gives a time with a non-zero high word, while index 7 gives one whose
    // high word is zero.
    ASSERT_NE(file.fileTime(0, true), nullptr);
    EXPECT_NE(file.fileTime(0, true)->dwHighDateTime, 0u);
    EXPECT_GE(file.systemTime().wYear, 2024);
    EXPECT_EQ(file.fileTime(7, false)->dwHighDateTime, 0u);
    file.close();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.name().length(), 0);
    // After close, the name is empty and the handle is INVALID_HANDLE_VALUE.
    EXPECT_EQ(file.handle(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(contents("a.dat"), "hello");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FileAccess, QuietOpensReturnTheSystemError) {
    makeFile("readonly.txt", "fixed");
    // Only the owner can read, so opens for writing fail while opens for reading succeed.
    fs::permissions(root() / "readonly.txt", fs::perms::owner_read);
    fs::create_directory(root() / "folder");
    // Each case pairs a name, disposition and access with the error code expected, or 0 when the
    // open succeeds. A missing folder gives a different code from a missing file, and CREATE_NEW
    // on an existing file gives its own code.
    const struct {
        const char* name;
        DWORD disposition;
        DWORD access;
        int error;
    } cases[] = {
        {"missing.txt", OPEN_EXISTING, GENERIC_READ, 2},
        {"none\\missing.txt", OPEN_EXISTING, GENERIC_READ, 3},
        {"none\\missing.txt", CREATE_ALWAYS, GENERIC_WRITE, 3},
        {"folder", OPEN_EXISTING, GENERIC_READ, 5},
        {"readonly.txt", OPEN_EXISTING, GENERIC_WRITE, 5},
        {"readonly.txt", CREATE_ALWAYS, GENERIC_WRITE, 5},
        {"readonly.txt", CREATE_NEW, GENERIC_WRITE, 80},
        {"readonly.txt", OPEN_EXISTING, GENERIC_READ, 0},
    };
    for (const auto& entry : cases) {
        FCFile file;
        EXPECT_EQ(openQuietly(file, windowsName(entry.name), entry.disposition, entry.access),
                  entry.error)
            << entry.name;
        // The file is open exactly when the expected error is 0.
        EXPECT_EQ(file.isOpen(), entry.error == 0) << entry.name;
    }
    EXPECT_EQ(contents("readonly.txt"), "fixed");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FileAccess, FailedOpenOffersRetryThenThrows) {
    // The first box gets the queued Retry and the second falls to Cancel. That makes exactly two
    // boxes, after which open throws.
    answer({IDRETRY}); // then the headless default: Cancel
    const std::string name = windowsName("missing.txt");
    FCFile file;
    try {
        // false as the last argument makes this a loud open, so a failure shows a box.
        file.open(name.c_str(), OPEN_EXISTING, GENERIC_READ, FILE_SHARE_READ, 0, false);
        FAIL() << "no exception";
    } catch (const CannotOpenException& failure) {
        EXPECT_STREQ(failure.place(), "cannot open");
        EXPECT_EQ(std::string(failure.message()), name);
    }
    EXPECT_FALSE(file.isOpen());
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "FCFile - open");
    // The box text is the name converted to UTF-8, followed by a fixed message.
    EXPECT_EQ(shown[0].text, platform::toUtf8(name) + utf8(u8"が\n見付かりません"));
    EXPECT_EQ(shown[0].flags, MB_RETRYCANCEL | MB_TASKMODAL | MB_SETFOREGROUND);
    EXPECT_EQ(shown[0].answer, IDRETRY);
    EXPECT_EQ(shown[1].answer, IDCANCEL);
}

TEST_F(FileAccess, FailedTransfersThrowAndLeaveTheFileOpen) {
    makeFile("a.txt", "abc");
    const std::string name = windowsName("a.txt");
    FCFile file;
    ASSERT_EQ(openQuietly(file, name, OPEN_EXISTING, GENERIC_READ), 0);
    // A write on a file opened only for reading throws, but the file stays open. The read below on
    // a file opened only for writing behaves the same way, and each failure shows one box.
    EXPECT_THROW(file.write("x", 1), CannotWriteException);
    EXPECT_TRUE(file.isOpen());

    FCFile writer;
    ASSERT_EQ(openQuietly(writer, name, OPEN_EXISTING, GENERIC_WRITE), 0);
    char byte;
    try {
        writer.read(&byte, 1);
        FAIL() << "no exception";
    } catch (const CannotReadException& failure) {
        EXPECT_STREQ(failure.place(), "cannot read");
        EXPECT_EQ(std::string(failure.message()), name);
    }
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "FCFile - write");
    EXPECT_EQ(shown[0].text, platform::toUtf8(name) + utf8(u8"は\n読み込み専用で開かれています"));
    EXPECT_EQ(shown[1].caption, "FCFile - read");
    EXPECT_EQ(shown[1].text, platform::toUtf8(name) + utf8(u8"への\nアクセスは拒否されました。"));
    // The failed write left the file's contents unchanged.
    EXPECT_EQ(contents("a.txt"), "abc");
}

TEST_F(FileAccess, RewrittenFileAppearsWholeOnClose) {
    makeFile("save.dat", "old");
    FCFile file;
    // After the CREATE_ALWAYS open and the write, the file still holds "old". Only close puts the
    // new content in place, and the folder is then left with the single name.
    ASSERT_EQ(openQuietly(file, windowsName("save.dat"), CREATE_ALWAYS, GENERIC_WRITE), 0);
    file.write("new content", 11);
    EXPECT_EQ(contents("save.dat"), "old");
    file.close();
    EXPECT_EQ(contents("save.dat"), "new content");
    EXPECT_EQ(namesIn(root()), std::vector<std::string>{"save.dat"});

    // A name as long as a folder entry may be still gets its new file.
    const std::string longName(250, 'x');
    // The same FCFile is reused after close for a second open.
    ASSERT_EQ(openQuietly(file, windowsName(longName), CREATE_ALWAYS, GENERIC_WRITE), 0);
    file.write("long", 4);
    file.close();
    EXPECT_EQ(contents(longName), "long");
}

TEST_F(FileAccess, WriterInterruptedByAnExceptionKeepsTheOldFile) {
    makeFile("save.dat", "old");
    try {
        // The FCFile is destroyed during unwinding without close being called, and the old file
        // has to survive with no other name left beside it.
        FCFile file;
        ASSERT_EQ(openQuietly(file, windowsName("save.dat"), CREATE_ALWAYS, GENERIC_WRITE), 0);
        file.write("half", 4);
        throw std::runtime_error("interrupted");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(contents("save.dat"), "old");
    EXPECT_EQ(namesIn(root()), std::vector<std::string>{"save.dat"});
}

TEST_F(FileAccess, FailedRewriteKeepsTheOldFile) {
    makeFile("save.dat", "old");
    FCFile file;
    ASSERT_EQ(openQuietly(file, windowsName("save.dat"), CREATE_ALWAYS, GENERIC_WRITE), 0);
    // A file size limit makes the write fail half way (EFBIG).
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit;
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    small.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(file.write("new content", 11), CannotWriteException);
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    // The file stays open after the failed write, and closing it still keeps the old file, with
    // exactly one box, captioned for the write.
    EXPECT_TRUE(file.isOpen());
    file.close();
    EXPECT_EQ(contents("save.dat"), "old");
    EXPECT_EQ(namesIn(root()), std::vector<std::string>{"save.dat"});
    ASSERT_EQ(captions(), std::vector<std::string>{"FCFile - write"});
}

// Answers each box after running a step, as a user who mends the cause
// while the question is up; the headless backend records the box.
class MendingDialogs : public platform::DialogBackend {
public:
    MendingDialogs(std::function<void()> mend, int answer)
        : m_mend(std::move(mend)), m_answer(answer) {
        // Registers itself for its lifetime. Its destructor passes nullptr, and the captions are
        // still read afterwards from the headless backend's transcript.
        platform::setDialogBackend(this);
    }
    ~MendingDialogs() override { platform::setDialogBackend(nullptr); }
    int messageBox(HWND owner, const std::string& text, const std::string& caption,
                   UINT flags) override {
        // The mend runs before the box is answered. The answer is then queued and the headless
        // backend is asked, so it takes that answer and also records the box.
        m_mend();
        platform::HeadlessDialogs::instance().queueAnswer(m_answer);
        return platform::HeadlessDialogs::instance().messageBox(owner, text, caption, flags);
    }

private:
    std::function<void()> m_mend;
    int m_answer;
};

// A rewrite that cannot take the old file's place (here a folder stands
// there now) is a failed write: Retry after the cause is gone puts the new
// file in place; Cancel throws, or, in the destructor, only keeps what is
// there; no hidden new file is left either way.
TEST_F(FileAccess, ReplacementFailingAtCloseIsAFailedWrite) {
    enum class End { retryAfterMending, cancel, cancelInDestructor };
    for (const End end : {End::retryAfterMending, End::cancel, End::cancelInDestructor}) {
        SCOPED_TRACE(int(end));
        // Each pass starts with a plain file save.dat. remove_all is needed because an earlier
        // pass can leave a folder under that name.
        fs::remove_all(root() / "save.dat");
        makeFile("save.dat", "old");
        // The transcript is cleared so that captions() sees only this pass's boxes.
        platform::HeadlessDialogs::instance().clearTranscript();
        const std::string name = windowsName("save.dat");
        {
            MendingDialogs dialogs(
                [&] {
                    if (end == End::retryAfterMending) {
                        fs::remove_all(root() / "save.dat");
                    }
                },
                end == End::retryAfterMending ? IDRETRY : IDCANCEL);
            FCFile file;
            ASSERT_EQ(openQuietly(file, name, CREATE_ALWAYS, GENERIC_WRITE), 0);
            file.write("new", 3);
            // After the write, the old file is replaced by a non-empty folder, so close cannot put
            // the new file in its place.
            fs::remove(root() / "save.dat");
            makeFile("save.dat/in the way");
            if (end == End::retryAfterMending) {
                // When Retry is answered, the mend has already removed the folder, so the second
                // attempt succeeds and close does not throw.
                EXPECT_NO_THROW(file.close());
            } else if (end == End::cancel) {
                try {
                    file.close();
                    ADD_FAILURE() << "no exception";
                } catch (const CannotWriteException& failure) {
                    EXPECT_STREQ(failure.place(), "cannot write");
                    EXPECT_EQ(std::string(failure.message()), name);
                }
            }
        }
        // In the cancelInDestructor pass the close happens in FCFile's destructor at the end of
        // the block. Every pass shows exactly one box.
        EXPECT_EQ(captions(), std::vector<std::string>{"FCFile - write"});
        // Only save.dat remains in every pass, as the new file or as the folder.
        EXPECT_EQ(namesIn(root()), std::vector<std::string>{"save.dat"});
        EXPECT_EQ(fs::is_regular_file(root() / "save.dat"), end == End::retryAfterMending);
        if (end == End::retryAfterMending) {
            EXPECT_EQ(contents("save.dat"), "new");
        }
    }
}

TEST_F(FileAccess, RewritingThroughALinkReplacesItsTarget) {
    makeFile("real.dat", "old");
    fs::create_symlink(root() / "real.dat", root() / "link.dat");
    FCFile file;
    ASSERT_EQ(openQuietly(file, windowsName("link.dat"), CREATE_ALWAYS, GENERIC_WRITE), 0);
    file.write("new", 3);
    file.close();
    // The link itself survives, and its target receives the new content.
    EXPECT_TRUE(fs::is_symlink(root() / "link.dat"));
    EXPECT_EQ(contents("real.dat"), "new");
}

TEST_F(FileAccess, ShortcutOpensItsTarget) {
    makeFile("target.txt", "aim");
    fs::create_symlink(root() / "target.txt", root() / "Game.lnk");
    makeFile("plain.lnk", "not a link");
    FCFile file;
    ASSERT_EQ(openQuietly(file, windowsName("Game.lnk"), OPEN_EXISTING, GENERIC_READ), 0);
    // A .lnk name that is a symbolic link opens its target, and name() then reports the target's
    // Windows name. A regular file named .lnk opens itself.
    EXPECT_EQ(std::string(file.name()), windowsName("target.txt"));
    ASSERT_EQ(openQuietly(file, windowsName("plain.lnk"), OPEN_EXISTING, GENERIC_READ), 0);
    EXPECT_EQ(std::string(file.name()), windowsName("plain.lnk"));
}

TEST(MemoryFile, GrowsInStepsAndClampsItsPosition) {
    FCFile file;
    file.attach(new UxMemFile("memory"));
    EXPECT_TRUE(file.isOpen());
    // A memory file counts as open but has no system handle; its name is the one given to
    // UxMemFile.
    EXPECT_EQ(file.handle(), INVALID_HANDLE_VALUE);
    EXPECT_STREQ(file.name().text(), "memory");

    std::vector<char> data(5000);
    for (size_t i = 0; i < data.size(); ++i) {
        // Bytes cycle through 251 values, so the memcmp below would catch a read from a wrong
        // offset.
        data[i] = char(i % 251);
    }
    // 4048 + 952 = 5000 bytes, and a zero-length write returns 0.
    EXPECT_EQ(file.write(data.data(), 4048), 4048u);
    EXPECT_EQ(file.write(data.data() + 4048, 952), 952u);
    EXPECT_EQ(file.write(data.data(), 0), 0u);
    EXPECT_EQ(file.size(nullptr), 5000u);

    const struct {
        int origin;
        LONG distance;
        DWORD position;
    } seeks[] = {{2, -10, 4990}, {0, 99999, 5000}, {1, -99999, 0}, {1, 4990, 4990}};
    for (const auto& entry : seeks) {
        EXPECT_EQ(file.seek(entry.origin, entry.distance), entry.position);
    }
    char tail[20] = {};
    // Only the 10 bytes left before 5000 are read, and a second read gets none.
    EXPECT_EQ(file.read(tail, sizeof tail), 10u);
    EXPECT_EQ(std::memcmp(tail, data.data() + 4990, 10), 0);
    EXPECT_EQ(file.read(tail, sizeof tail), 0u);

    file.seek(0, 100);
    // setEnd at position 100 shrinks the file to 100 bytes.
    file.setEnd();
    EXPECT_EQ(file.size(nullptr), 100u);
    EXPECT_NE(file.fileTime(1, true)->dwHighDateTime, 0u);
    EXPECT_GE(file.systemTime().wYear, 2024);
    file.close();
    EXPECT_FALSE(file.isOpen());
}

TEST(MemoryFile, BlockCapacityFollowsTheWrites) {
    UxMemFile memory("m");
    DWORD capacity;
    const auto readCapacity = [&] {
        // The capacity is read as a 4-byte value at offset 12 of the memory block.
        std::memcpy(&capacity, memory.block() + 12, 4);
        return capacity;
    };
    // The capacity starts at 4096 and holds 4048 bytes of data. Reaching 4049 bytes steps it to
    // 8192, and 8192 bytes step it to 12288.
    EXPECT_EQ(readCapacity(), 4096u);
    std::vector<char> data(8192);
    memory.write(data.data(), 4048);
    EXPECT_EQ(readCapacity(), 4096u);
    memory.write(data.data(), 1);
    EXPECT_EQ(readCapacity(), 8192u);
    memory.seek(0, 0);
    memory.write(data.data(), 8192);
    EXPECT_EQ(readCapacity(), 12288u);
    // Writing again from position 0 overwrites rather than appends, so the size is 8192, not 4049
    // + 8192.
    EXPECT_EQ(memory.size(), 8192u);
}
