// The displays of the headless desktop, a twin of a real one whose modes
// really switch:
//   LUMIVEX_SCREEN      the monitors, comma-separated, each WxH, WxHxBITS or
//                       WxHxBITS@HZ (1920x1080x32@60 by default), side by
//                       side from the primary at (0, 0) to the right;
//   LUMIVEX_SCREEN_MODES the other modes every monitor offers, the same way
//                       (a missing depth or rate is the monitor's own);
//   LUMIVEX_SCREEN_DENSITY pixels of the screen a point, 1 to 4 (1).
// A setting that cannot be read keeps the default, with one line on
// standard error for a mode of the list. The primary monitor's work area
// leaves a panel of 40 pixels at its bottom.
#pragma once

#include "platform/display/Displays.h"

#include <map>
#include <mutex>

namespace platform {

class HeadlessDisplays {
public:
    static constexpr int panelHeight = 40;

    HeadlessDisplays();

    std::vector<DisplayInfo> displays() const;
    std::vector<MonitorMode> modes(int display) const;
    int density() const { return density_; }

    // Switches the display to mode (nullptr: keeps it) for the window.
    bool showFullScreen(HWND window, int display, const MonitorMode* mode);
    // The display the window switched goes back to its desktop mode.
    void showWindowed(HWND window);

private:
    struct Screen {
        MonitorMode desktop;
        MonitorMode current;
        std::vector<MonitorMode> modes;
    };

    mutable std::mutex lock_;
    std::vector<Screen> screens_;
    std::map<HWND, int> switchedBy_; // window -> display it switched
    int density_ = 1;
};

} // namespace platform
