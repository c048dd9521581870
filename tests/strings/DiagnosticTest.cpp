/*
 * Tests that a Diagnostic keeps its own copies of its place and message texts, and that its
 * exception subclasses carry fixed or given texts and can be caught as Diagnostic. They also check
 * that show and reportSystemError each send one box through the headless dialog backend. Every
 * test starts with the shared HeadlessDialogs singleton emptied of queued answers and recorded
 * boxes, so a transcript holds only the boxes that test produced.
 */
#include "foundation/Diagnostic.h"
#include "platform/system/SystemError.h"
#include "platform/dialogs/headless/HeadlessDialogs.h"
#include "tests/strings/TestText.h"

#include <gtest/gtest.h>

namespace {

class DiagnosticTest : public testing::Test {
protected:
    // The dialog singleton outlives each test, so clearing both lists stops an answer or a
    // recorded box from one test reaching the next.
    void SetUp() override {
        dialogs().clearAnswers();
        dialogs().clearTranscript();
    }
    static platform::HeadlessDialogs& dialogs() { return platform::HeadlessDialogs::instance(); }
};

} // namespace

TEST_F(DiagnosticTest, CopiesAreDeep) {
    Diagnostic original("place", "message");
    Diagnostic copy(original);
    // Changing the original after the copy must leave the copy's texts alone, which shows that the
    // two do not share storage.
    original.setPlace("other place");
    original.appendMessage(" more");
    EXPECT_STREQ(copy.place(), "place");
    EXPECT_STREQ(copy.message(), "message");
    copy = original;
    original.setMessage("changed");
    EXPECT_STREQ(copy.message(), "message more");
    // Self-assignment must keep the "other place" text that the assignment above copied in.
    copy = copy;
    EXPECT_STREQ(copy.place(), "other place");
    // Null texts read back as empty strings rather than as null pointers.
    Diagnostic empty(nullptr, nullptr);
    EXPECT_STREQ(empty.place(), "");
    EXPECT_STREQ(empty.message(), "");
}

TEST_F(DiagnosticTest, SettersIgnoreMissingTexts) {
    Diagnostic d("p", "a");
    d.setPlace(nullptr);
    d.setMessage(nullptr);
    d.appendMessage("");
    d.appendMessage(nullptr);
    EXPECT_STREQ(d.place(), "p");
    EXPECT_STREQ(d.message(), "a");
    d.appendMessage("b");
    EXPECT_STREQ(d.message(), "ab");
    d.setPlace(d.place());
    EXPECT_STREQ(d.place(), "p");
}

TEST_F(DiagnosticTest, SubclassesCarryTheirTextsAndAreCaughtAsDiagnostics) {
    struct Case {
        std::function<void()> thrower;
        const char* place;
        const char* message;
    } cases[] = {
        {[] { throw NotEnoughMemoryException("FCString - append"); }, "FCString - append",
         "メモリが足りません！"},
        {[] { throw ExitScenarioException(); }, "ExitOasysScenario",
         "シナリオが強制終了されました"},
        {[] { throw CannotOpenException("cannot open", "C:\\a.txt"); }, "cannot open", "C:\\a.txt"},
        {[] { throw OutOfBoundException("FCBit", "添え字が適正な範囲を超えています"); }, "FCBit",
         "添え字が適正な範囲を超えています"},
    };
    for (const Case& c : cases) {
        try {
            c.thrower();
            ADD_FAILURE() << "nothing thrown";
        } catch (Diagnostic& d) {
            EXPECT_STREQ(d.place(), c.place);
            EXPECT_STREQ(d.message(), c.message);
        }
    }
    EXPECT_THROW(throw CannotReadException("cannot read", "x"), CannotReadException);
    EXPECT_THROW(throw CannotWriteException("cannot write", "x"), CannotWriteException);
    EXPECT_THROW(throw CannotLoadException("FCOasys - load", "x"), CannotLoadException);
}

TEST_F(DiagnosticTest, ShowPutsThePlaceInTheCaption) {
    // show returns the queued answer, so IDOK here comes from the queue and not from the default
    // choice.
    dialogs().queueAnswer(IDOK);
    NotEnoughMemoryException failure("FCVector - increase");
    Diagnostic& asBase = failure;
    EXPECT_EQ(asBase.show(), IDOK);
    auto transcript = dialogs().transcript();
    ASSERT_EQ(transcript.size(), 1u);
    EXPECT_EQ(transcript[0].caption, "FCVector - increase");
    EXPECT_EQ(transcript[0].text, utf8(u8"メモリが足りません！"));
    // No button flag is expected, so the box is plain MB_OK (zero) with only the task-modal and
    // foreground flags.
    EXPECT_EQ(transcript[0].flags, MB_TASKMODAL | MB_SETFOREGROUND);
}

TEST_F(DiagnosticTest, ExitScenarioShowsNoBox) {
    ExitScenarioException exit;
    Diagnostic& asBase = exit;
    // Neither form of show may record a box for this subclass.
    asBase.show();
    asBase.show(nullptr);
    EXPECT_TRUE(dialogs().transcript().empty());
}

TEST_F(DiagnosticTest, SystemErrorReportShowsTheEarlierCode) {
    // The expected text carries 32, which is the value of ERROR_SHARING_VIOLATION, so the report
    // reads the code set before the call.
    platform::setLastError(ERROR_SHARING_VIOLATION);
    reportSystemError("FCPathName - create()");
    auto transcript = dialogs().transcript();
    ASSERT_EQ(transcript.size(), 1u);
    // The caption is the fixed class name, not the place that was passed in.
    EXPECT_EQ(transcript[0].caption, "FCString class");
    EXPECT_EQ(transcript[0].text,
              utf8(u8"FCPathName - create()でエラーが発生しました\nエラーコードは、32です"));
    EXPECT_EQ(transcript[0].flags, MB_TASKMODAL | MB_SETFOREGROUND);
}
