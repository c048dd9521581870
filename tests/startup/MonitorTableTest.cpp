// The monitor table from the headless screen setting, its limit of ten and
// the palette check.
#include "app/UxMonitorTable.h"
#include "platform/window/Window.h"
#include "platform/window/headless/HeadlessWindowBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class MonitorTableTest : public ::testing::Test {
protected:
    // Detaches the backend and clears the setting even when an assertion ended the test early.
    void TearDown() override {
        platform::setWindowBackend(nullptr);
        unsetenv("LUMIVEX_SCREEN");
    }
};

TEST_F(MonitorTableTest, HeadlessScreenSetting) {
    struct Case {
        const char* setting; // nullptr: not set
        platform::MonitorMode mode;
        bool lowColour;
    };
    // Valid settings give width x height, with optional x bits and @ refresh. A malformed setting,
    // a zero width or bit depth, or a negative rate falls back to 1920x1080x32 at 60 Hz. 9 bits
    // and a rate of 0 are accepted, and only the 8-bit case counts as low colour.
    const Case cases[] = {
        {nullptr, {1920, 1080, 32, 60}, false},         {"1280x720", {1280, 720, 32, 60}, false},
        {"1024x768x16", {1024, 768, 16, 60}, false},    {"640x480x8@75", {640, 480, 8, 75}, true},
        {"800x600x9@0", {800, 600, 9, 0}, false},       {"wide", {1920, 1080, 32, 60}, false},
        {"0x600", {1920, 1080, 32, 60}, false},         {"800x600x0", {1920, 1080, 32, 60}, false},
        {"800x600x24@-5", {1920, 1080, 32, 60}, false},
    };
    for (const Case& c : cases) {
        if (c.setting) {
            setenv("LUMIVEX_SCREEN", c.setting, 1);
        } else {
            unsetenv("LUMIVEX_SCREEN");
        }
        platform::HeadlessWindowBackend backend;
        platform::setWindowBackend(&backend);
        UxMonitorTable table;
        table.record();
        // The table keeps its entries after the backend is detached, so the checks below read only
        // the table.
        platform::setWindowBackend(nullptr);
        const char* name = c.setting ? c.setting : "(unset)";
        ASSERT_EQ(table.count(), 1) << name;
        EXPECT_EQ(table[0].width, c.mode.width) << name;
        EXPECT_EQ(table[0].height, c.mode.height) << name;
        EXPECT_EQ(table[0].bitsPerPixel, c.mode.bitsPerPixel) << name;
        EXPECT_EQ(table[0].refreshRate, c.mode.refreshRate) << name;
        EXPECT_EQ(table.hasLowColour(), c.lowColour) << name;
        // The backend's screen size follows the same setting.
        EXPECT_EQ(backend.screenSize().cx, c.mode.width) << name;
    }
}

// A desktop with more monitors than the table holds.
class ManyMonitors : public platform::HeadlessWindowBackend {
public:
    // Twelve monitors, 800 to 811 pixels wide; only the last one is 8-bit.
    std::vector<platform::MonitorMode> monitors() override {
        std::vector<platform::MonitorMode> all;
        for (int index = 0; index < 12; ++index) {
            all.push_back({800 + index, 600, index == 11 ? 8 : 32, 60});
        }
        return all;
    }
};

TEST_F(MonitorTableTest, KeepsTheFirstTen) {
    ManyMonitors backend;
    platform::setWindowBackend(&backend);
    UxMonitorTable table;
    table.record();
    // record() stops at capacity, so entries 0 to 9 remain and table[9] is 809 wide.
    ASSERT_EQ(table.count(), UxMonitorTable::capacity);
    EXPECT_EQ(table[9].width, 809);
    // The system counts every monitor, not only those the table keeps.
    EXPECT_EQ(platform::getSystemMetrics(SM_CMONITORS), 12);
    // The palette monitor was the twelfth, beyond the table.
    EXPECT_FALSE(table.hasLowColour());
}

} // namespace
