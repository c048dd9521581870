// Game controllers polled as joysticks: axes from 0 to 65535 around 0x8000,
// buttons as a bit mask, driven by the script's pad steps.
#include "InputTestSupport.h"

#include "platform/input/GamePads.h"
#include "platform/input/Joystick.h"

namespace {

// Resets the pad registry before and after each test, so pads plugged in by one test's script are
// gone in the next.
class GamePads : public ::testing::Test {
protected:
    void SetUp() override { platform::GamePads::instance().reset(); }
    void TearDown() override { platform::GamePads::instance().reset(); }
};

TEST_F(GamePads, ThePollGivesAxesAndButtonsAsJoysticksDo) {
    platform::JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = platform::JOY_RETURNALL;
    EXPECT_EQ(platform::joyGetPosEx(0, &info), platform::JOYERR_UNPLUGGED) << "none plugged in";

    // Axis values run from -32768 to 32767 and are read back shifted by 0x8000: -32768 gives 0,
    // 32767 gives 65535, 0 gives 0x8000 and -1 gives 0x7FFF. Buttons 0 and 31 stay down and button
    // 3 is released again, leaving mask 0x80000001 and a count of 2.
    inputtest::play("0 padaxis 0 0 -32768\n"
                    "0 padaxis 0 1 32767\n"
                    "0 padaxis 0 2 0\n"
                    "0 padaxis 0 4 -1\n"
                    "0 padbutton 0 0 1\n"
                    "0 padbutton 0 3 1\n"
                    "0 padbutton 0 31 1\n"
                    "0 padbutton 0 3 0\n");
    ASSERT_EQ(platform::joyGetPosEx(0, &info), platform::JOYERR_NOERROR);
    EXPECT_EQ(info.dwXpos, 0u) << "full left";
    EXPECT_EQ(info.dwYpos, 65535u) << "full down";
    EXPECT_EQ(info.dwZpos, 0x8000u) << "centred";
    // Axis 3 gets no step and reads as centred.
    EXPECT_EQ(info.dwRpos, 0x8000u) << "never moved";
    EXPECT_EQ(info.dwUpos, 0x7FFFu);
    EXPECT_EQ(info.dwButtons, 0x80000001u);
    EXPECT_EQ(info.dwButtonNumber, 2u);
    EXPECT_EQ(info.dwPOV, platform::JOY_POVCENTERED);

    platform::JOYCAPSA caps{};
    ASSERT_EQ(platform::joyGetDevCaps(0, &caps, sizeof caps), platform::JOYERR_NOERROR);
    EXPECT_STREQ(caps.szPname, "Headless pad");
    EXPECT_EQ(caps.wXmax, 0xFFFFu);
    EXPECT_EQ(caps.wNumButtons, 32u);
    EXPECT_EQ(caps.wNumAxes, 6u);
}

TEST_F(GamePads, DeviceNumbersAndBadRequests) {
    // A step on device 2 plugs in devices 0 to 2, as the loop below shows.
    inputtest::play("0 padbutton 2 1 1\n");
    platform::JOYINFOEX info{};
    for (UINT device = 0; device < 3; ++device) {
        EXPECT_EQ(platform::joyGetPosEx(device, &info), platform::JOYERR_NOERROR)
            << "plugged in up to device " << device;
    }
    // info holds device 2's poll, where button 1 alone is down: bit 1, or 2.
    EXPECT_EQ(info.dwButtons, 2u);
    EXPECT_EQ(platform::joyGetPosEx(3, &info), platform::JOYERR_UNPLUGGED);
    EXPECT_EQ(platform::joyGetPosEx(15, &info), platform::JOYERR_UNPLUGGED);
    // Numbers 0 to 15 are valid devices; 16 and a null info are bad parameters.
    EXPECT_EQ(platform::joyGetPosEx(16, &info), platform::JOYERR_PARMS);
    EXPECT_EQ(platform::joyGetPosEx(0, nullptr), platform::JOYERR_PARMS);
    EXPECT_EQ(platform::joyGetNumDevs(), 16u);
    platform::JOYCAPSA caps{};
    EXPECT_EQ(platform::joyGetDevCaps(0, &caps, sizeof caps - 1), platform::MMSYSERR_INVALPARAM);

    platform::GamePads::instance().disconnect(1);
    EXPECT_EQ(platform::joyGetPosEx(1, &info), platform::JOYERR_UNPLUGGED);
    // Disconnecting device 1 leaves a gap below device 2, and connect fills it.
    EXPECT_EQ(platform::GamePads::instance().connect("new", 4, 2), 1) << "the lowest free number";

    platform::InputScript script;
    std::string error;
    EXPECT_FALSE(platform::InputScript::parse("0 padaxis 16 0 0\n", script, &error));
    EXPECT_FALSE(platform::InputScript::parse("0 padbutton 0 1\n", script, &error));
}

} // namespace
