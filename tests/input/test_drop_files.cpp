// Files dropped from the desktop: one message for the whole drop, the
// queries on its handle, the window that takes it, and names that the code
// page cannot hold.
#include "InputTestSupport.h"

#include "platform/input/DropFiles.h"
#include "platform/text/CodePage.h"

namespace {

using platform::dragQueryFile;

// Copies the name at index into a 300-byte buffer and builds the string from the returned count,
// which is the length without the terminating zero; a longer name would come back cut to 299
// characters, as the cut-buffer check in the first test shows.
std::string fileName(HDROP drop, UINT index) {
    char buffer[300];
    const UINT length = dragQueryFile(drop, index, buffer, sizeof buffer);
    return std::string(buffer, length);
}

// Expects exactly one WM_DROPFILES in the log and hands back its wParam as the drop handle; on an
// empty log it returns nullptr after the failed expectation, so callers assert before querying.
HDROP onlyDrop() {
    const std::vector<inputtest::Logged> drops = inputtest::logged(WM_DROPFILES);
    EXPECT_EQ(drops.size(), 1u);
    return drops.empty() ? nullptr : reinterpret_cast<HDROP>(drops.front().wParam);
}

class DropFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Code page 932 holds the Japanese name of the first test but not the accented or Korean
        // names of the third.
        platform::setCurrentCodePage(932);
        top = inputtest::makeTopLevel();
        // The child's client origin sits at (20, 10) in top's coordinates: a drop at (30, 25)
        // reaches it as (10, 15).
        child = inputtest::makeChild(top, 20, 10, 50, 40);
    }
    void TearDown() override { platform::destroyWindow(top); }
    HWND top = nullptr;
    HWND child = nullptr;
};

TEST_F(DropFiles, AllFilesOfADropComeInOneMessage) {
    platform::dragAcceptFiles(top, true);
    inputtest::play(
        inputtest::utf8(u8"0 drop 30 25 /home/me/a.png|/home/me/日本語.txt|/tmp/c d.ogg\n"));
    const HDROP drop = onlyDrop();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(inputtest::logged(WM_DROPFILES).front().window, top)
        << "the child does not accept files: its parent takes the drop";
    // An index of 0xFFFFFFFF asks for the number of files rather than a name.
    ASSERT_EQ(dragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 3u);
    EXPECT_EQ(fileName(drop, 0), "C:\\home\\me\\a.png");
    EXPECT_EQ(fileName(drop, 1), "C:\\home\\me\\日本語.txt") << "double-byte names as they are";
    EXPECT_EQ(fileName(drop, 2), "C:\\tmp\\c d.ogg");
    EXPECT_EQ(dragQueryFile(drop, 3, nullptr, 0), 0u) << "past the last file";
    // 16 is the length of C:\home\me\a.png; a null buffer only measures.
    EXPECT_EQ(dragQueryFile(drop, 0, nullptr, 0), 16u) << "the length without the zero";
    char cut[6];
    // Six bytes take five characters and the zero, and the count returned is the five copied.
    EXPECT_EQ(dragQueryFile(drop, 0, cut, sizeof cut), 5u);
    EXPECT_STREQ(cut, "C:\\ho") << "cut and zero-terminated";

    POINT point{};
    EXPECT_TRUE(platform::dragQueryPoint(drop, &point));
    EXPECT_EQ(point.x, 30);
    EXPECT_EQ(point.y, 25);
    platform::dragFinish(drop);
    EXPECT_EQ(dragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 0u) << "finished handles are gone";
}

TEST_F(DropFiles, TheWindowUnderThePointTakesItWhenItAccepts) {
    platform::dragAcceptFiles(top, true);
    platform::dragAcceptFiles(child, true);
    // The first drop lands inside the child, the second at (5, 5) lies outside it, so top takes
    // that one.
    inputtest::play("0 drop 30 25 /tmp/x\n0 drop 5 5 /tmp/y\n");
    const std::vector<inputtest::Logged> drops = inputtest::logged(WM_DROPFILES);
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0].window, child);
    POINT point{};
    platform::dragQueryPoint(reinterpret_cast<HDROP>(drops[0].wParam), &point);
    EXPECT_EQ(point.x, 10) << "in the child's coordinates";
    EXPECT_EQ(point.y, 15);
    EXPECT_EQ(drops[1].window, top);
    for (const inputtest::Logged& drop : drops) {
        platform::dragFinish(reinterpret_cast<HDROP>(drop.wParam));
    }

    platform::dragAcceptFiles(top, false);
    platform::dragAcceptFiles(child, false);
    // Clearing the log leaves only what the next drop sends to be checked.
    inputtest::messages().clear();
    inputtest::play("0 drop 30 25 /tmp/x\n");
    EXPECT_TRUE(inputtest::logged(WM_DROPFILES).empty()) << "nobody accepts it";
}

TEST_F(DropFiles, NamesTheCodePageCannotHoldAreReportedNotMangled) {
    platform::dragAcceptFiles(top, true);
    testing::internal::CaptureStderr();
    inputtest::play(inputtest::utf8(u8"0 drop 30 25 /tmp/café.png|/tmp/ok.png|/tmp/한글.txt\n"));
    const std::string told = testing::internal::GetCapturedStderr();
    const HDROP drop = onlyDrop();
    ASSERT_NE(drop, nullptr);
    // Of the three names only the one that code page 932 can hold stays in the handle.
    ASSERT_EQ(dragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 1u);
    EXPECT_EQ(fileName(drop, 0), "C:\\tmp\\ok.png");
    EXPECT_EQ(platform::dragRejectedNames(drop),
              (std::vector<std::string>{inputtest::utf8(u8"/tmp/café.png"),
                                        inputtest::utf8(u8"/tmp/한글.txt")}));
    EXPECT_NE(told.find(inputtest::utf8(u8"/tmp/café.png")), std::string::npos) << told;
    EXPECT_NE(told.find(inputtest::utf8(u8"/tmp/한글.txt")), std::string::npos) << told;
    platform::dragFinish(drop);

    // In a code page that holds them they pass.
    platform::setCurrentCodePage(1252);
    // The log is cleared so that onlyDrop sees just the new drop.
    inputtest::messages().clear();
    inputtest::play(inputtest::utf8(u8"0 drop 30 25 /tmp/café.png\n"));
    const HDROP western = onlyDrop();
    EXPECT_EQ(dragQueryFile(western, 0xFFFFFFFF, nullptr, 0), 1u);
    EXPECT_TRUE(platform::dragRejectedNames(western).empty());
    platform::dragFinish(western);
    // Code page 932 is put back as SetUp left it.
    platform::setCurrentCodePage(932);
}

} // namespace
