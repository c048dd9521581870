/*
 * Checks the device choice dialog under the headless dialog backend: the table rows built from
 * device descriptions, the device number returned for a scripted list answer, and the confirmation
 * boxes raised when no row is chosen. The list answer comes from LUMIVEX_LIST_ANSWER, and message
 * box answers come from a queue on the HeadlessDialogs singleton, which also records each box
 * shown.
 */
#include "platform/text/CodePage.h"
#include "platform/dialogs/ListChoice.h"
#include "platform/dialogs/headless/HeadlessDialogs.h"
#include "sound/FCWaveDevice.h"
#include "sound/FCWaveDeviceDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using platform::HeadlessDialogs;

// The two devices differ in every column, so a row built from the wrong device or field would not
// match.
const std::vector<platform::AudioDeviceInfo> devices = {
    {0, "Speakers", 2, true, 0x2C},
    {3, "Mono line", 1, false, 0},
};

class DeviceDialogTest : public ::testing::Test {
protected:
    DeviceDialogTest() {
        HeadlessDialogs::instance().clearAnswers();
        HeadlessDialogs::instance().clearTranscript();
    }
    // Clears the variable and the queued answers so that one test cannot steer the next; the
    // constructor clears the transcript.
    ~DeviceDialogTest() override {
        ::unsetenv("LUMIVEX_LIST_ANSWER");
        HeadlessDialogs::instance().clearAnswers();
    }
    static int chooseWith(const char* answer) {
        ::setenv("LUMIVEX_LIST_ANSWER", answer, 1);
        return FCWaveDeviceDialog::choose(devices);
    }
};

TEST_F(DeviceDialogTest, RowsShowNumberNameChannelsFormatAndFlags) {
    const std::vector<std::vector<std::string>> expected = {
        {"0", "Speakers", "2", "OK", "0x0000002C"},
        {"3", "Mono line", "1", "NG", "0x00000000"},
    };
    EXPECT_EQ(FCWaveDeviceDialog::rowsOf(devices), expected);
}

TEST_F(DeviceDialogTest, ARowChoosesItsDeviceNumberAndCancelChoosesNone) {
    EXPECT_EQ(chooseWith("3"), 3);
    EXPECT_EQ(chooseWith("cancel"), FCWaveDevice::noSound);
    // Neither choosing a row nor cancelling raises a confirmation box.
    EXPECT_TRUE(HeadlessDialogs::instance().transcript().empty());
}

TEST_F(DeviceDialogTest, OkWithoutARowAsksUntilThePlayerAgreesToNoSound) {
    // The first confirmation is refused and the second accepted, so the dialog has to ask twice
    // before it returns no sound.
    HeadlessDialogs::instance().queueAnswer(IDNO);
    HeadlessDialogs::instance().queueAnswer(IDYES);
    EXPECT_EQ(chooseWith("ok"), FCWaveDevice::noSound);
    const auto boxes = HeadlessDialogs::instance().transcript();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, platform::toUtf8("確認", 932));
    EXPECT_EQ(boxes[0].flags, 0x12004u);
    EXPECT_EQ(boxes[0].answer, IDNO);
    EXPECT_EQ(boxes[1].answer, IDYES);
}

TEST(DeviceDialogText, TheListIsATableOfPaddedColumns) {
    platform::ListChoice list{"", "", {"id", "name"}, {{"0", "Speakers"}, {"12", "x"}}};
    // Each column but the last is padded to its widest cell plus two spaces: "id" and "12" are two
    // wide, so that column is four wide.
    EXPECT_EQ(platform::listAsText(list), "id  name\n0   Speakers\n12  x\n");
}

} // namespace
