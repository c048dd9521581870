/*
 * Tests platform::messageBox through the default headless backend. Without queued answers, each
 * box takes its cancelling button, and queued answers are used first in order. A settings string
 * parses into a list of answers. Each box is printed to standard error and recorded in a
 * transcript capped at transcriptLimit. setDialogBackend can swap in another backend, and passing
 * nullptr brings back the headless one.
 */
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/headless/HeadlessDialogs.h"
#include "tests/strings/TestText.h"

#include <gtest/gtest.h>

using platform::HeadlessDialogs;

namespace {

class MessageBoxTest : public testing::Test {
protected:
    void SetUp() override {
        dialogs().clearAnswers();
        dialogs().clearTranscript();
    }
    static HeadlessDialogs& dialogs() { return HeadlessDialogs::instance(); }
};

class RecordingBackend : public platform::DialogBackend {
public:
    // Recording caption|text and always returning IDRETRY shows whether this backend, and not the
    // headless one, handled a box.
    int messageBox(HWND, const std::string& text, const std::string& caption, UINT) override {
        texts.push_back(caption + "|" + text);
        return IDRETRY;
    }
    std::vector<std::string> texts;
};

} // namespace

TEST_F(MessageBoxTest, WithoutAnswersEachBoxTakesItsCancellingButton) {
    struct Case {
        UINT flags;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_YESNOCANCEL, IDCANCEL},
        {MB_YESNO, IDNO},
        {MB_RETRYCANCEL, IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONERROR | MB_TASKMODAL, IDCANCEL},
    };
    for (const Case& c : cases) {
        // MB_OK has only one button, abort/retry/ignore takes abort, and yes/no takes no. Added
        // icon and modal flags do not change the choice.
        EXPECT_EQ(platform::messageBox(nullptr, "text", "caption", c.flags), c.answer) << c.flags;
    }
}

TEST_F(MessageBoxTest, QueuedAnswersComeFirstInOrder) {
    dialogs().queueAnswer(IDRETRY);
    dialogs().queueAnswer(IDYES);
    EXPECT_EQ(platform::messageBox(nullptr, "a", "b", MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(platform::messageBox(nullptr, "a", "b", MB_YESNO), IDYES);
    // The queue is empty by now, so the box falls back to IDNO.
    EXPECT_EQ(platform::messageBox(nullptr, "a", "b", MB_YESNO), IDNO);
}

TEST_F(MessageBoxTest, ParsesAnswerSettings) {
    // Names ignore case and surrounding blanks, 7 is kept as the value of IDNO, and empty or
    // unknown entries are dropped.
    EXPECT_EQ(HeadlessDialogs::parseAnswerList("retry, Cancel,YES,,bogus,7"),
              (std::vector<int>{IDRETRY, IDCANCEL, IDYES, IDNO}));
    EXPECT_EQ(HeadlessDialogs::parseAnswerList(""), std::vector<int>{});
}

TEST_F(MessageBoxTest, TranscriptKeepsUtf8TextsAndGoesToStandardError) {
    testing::internal::CaptureStderr();
    platform::messageBox(nullptr, "表示\nできません", "キャプション", MB_OKCANCEL | MB_ICONERROR);
    std::string printed = testing::internal::GetCapturedStderr();
    // The printed line escapes the newline, shows the flags as 0x1|0x10 in five hex digits, and
    // names the answer in lower case.
    EXPECT_EQ(printed, utf8(u8"messagebox: caption=\"キャプション\" text=\"表示\\nできません\" "
                            u8"flags=0x00011 answer=cancel\n"));
    auto transcript = dialogs().transcript();
    ASSERT_EQ(transcript.size(), 1u);
    EXPECT_EQ(transcript[0].text, utf8(u8"表示\nできません"));
    EXPECT_EQ(transcript[0].answer, IDCANCEL);
    // After limit+5 more boxes, only the newest transcriptLimit are kept, so the last text is
    // limit+4. A null caption is recorded as Error.
    for (size_t i = 0; i < HeadlessDialogs::transcriptLimit + 5; ++i) {
        platform::messageBox(nullptr, std::to_string(i).c_str(), nullptr, MB_OK);
    }
    transcript = dialogs().transcript();
    ASSERT_EQ(transcript.size(), HeadlessDialogs::transcriptLimit);
    EXPECT_EQ(transcript.back().text, std::to_string(HeadlessDialogs::transcriptLimit + 4));
    EXPECT_EQ(transcript.back().caption, "Error");
}

TEST_F(MessageBoxTest, AnotherBackendCanTakeOver) {
    RecordingBackend backend;
    platform::setDialogBackend(&backend);
    EXPECT_EQ(platform::messageBox(nullptr, "表", "題", MB_OK), IDRETRY);
    platform::setDialogBackend(nullptr);
    // The replacement backend receives the texts as UTF-8.
    EXPECT_EQ(backend.texts, std::vector<std::string>{utf8(u8"題|表")});
    // After the reset, the headless backend answers MB_OK with IDOK again.
    EXPECT_EQ(platform::messageBox(nullptr, "x", "y", MB_OK), IDOK);
}
