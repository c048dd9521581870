/*
 * Builds the headless monitors once, at construction, from environment settings, then serves their
 * layout and modes and records mode switches. Each screen keeps its desktop mode, its current mode
 * and the modes it offers. showFullScreen changes the current mode and notes which window did it,
 * and showWindowed uses that note to restore the desktop mode. Every method after the constructor
 * that touches screens_ or switchedBy_ holds lock_.
 */
#include "platform/display/headless/HeadlessDisplays.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace platform {

namespace {

const MonitorMode defaultScreen{1920, 1080, 32, 60};

// WxH, WxHxBITS or WxHxBITS@HZ; what is left out comes from base.
bool parseMode(const std::string& text, const MonitorMode& base, MonitorMode* out) {
    MonitorMode read = base;
    char rest = 0;
    // The trailing %c catches anything after the rate: "800x600x16@60" gives 4 fields, while
    // "800x600x16@60hz" gives 5 and is refused; "800x600" gives 2 and keeps base's depth and rate.
    const int fields = std::sscanf(text.c_str(), "%dx%dx%d@%d%c", &read.width, &read.height,
                                   &read.bitsPerPixel, &read.refreshRate, &rest);
    // An empty item makes sscanf return EOF, which is below 2; a rate of 0 is accepted.
    if (fields < 2 || fields > 4 || read.width <= 0 || read.height <= 0 || read.bitsPerPixel <= 0 ||
        read.refreshRate < 0) {
        return false;
    }
    read.bitsPerPixel = reportedBitsPerPixel(read.bitsPerPixel);
    *out = read;
    return true;
}

std::vector<std::string> commaSeparated(const char* setting) {
    std::vector<std::string> items;
    std::stringstream stream(setting ? setting : "");
    // A null setting gives no items; "a,,b" gives an empty middle item, which parseMode then
    // refuses.
    for (std::string item; std::getline(stream, item, ',');) {
        items.push_back(item);
    }
    return items;
}

std::vector<MonitorMode> monitorsFromEnvironment() {
    std::vector<MonitorMode> monitors;
    for (const std::string& item : commaSeparated(std::getenv("LUMIVEX_SCREEN"))) {
        MonitorMode mode{};
        if (!parseMode(item, defaultScreen, &mode)) {
            // One unreadable item throws away the whole list in favour of the single default
            // monitor.
            return {defaultScreen};
        }
        monitors.push_back(mode);
    }
    return monitors.empty() ? std::vector<MonitorMode>{defaultScreen} : monitors;
}

std::vector<MonitorMode> offeredModes(const MonitorMode& desktop) {
    std::vector<MonitorMode> modes{desktop};
    for (const std::string& item : commaSeparated(std::getenv("LUMIVEX_SCREEN_MODES"))) {
        MonitorMode mode{};
        if (parseMode(item, desktop, &mode)) {
            modes.push_back(mode);
        } else {
            std::fprintf(stderr, "LUMIVEX_SCREEN_MODES: \"%s\" is not WxH[xBITS][@HZ]\n",
                         item.c_str());
        }
    }
    sortOfferedModes(modes);
    return modes;
}

int densityFromEnvironment() {
    const char* setting = std::getenv("LUMIVEX_SCREEN_DENSITY");
    // atoi gives 0 for text that is not a number, which falls back to 1 like any other value
    // outside 1 to 4.
    const int density = setting ? std::atoi(setting) : 1;
    return density >= 1 && density <= 4 ? density : 1;
}

} // namespace

HeadlessDisplays::HeadlessDisplays() : density_(densityFromEnvironment()) {
    for (const MonitorMode& monitor : monitorsFromEnvironment()) {
        screens_.push_back(Screen{monitor, monitor, offeredModes(monitor)});
    }
}

std::vector<DisplayInfo> HeadlessDisplays::displays() const {
    std::lock_guard guard(lock_);
    std::vector<DisplayInfo> all;
    LONG left = 0;
    for (const Screen& screen : screens_) {
        DisplayInfo info;
        info.name = "Headless " + std::to_string(all.size() + 1);
        // Monitors lie side by side: a 1920-wide primary and a 1280-wide second monitor get bounds
        // from x 0 to 1920 and from 1920 to 3200.
        info.bounds = RECT{left, 0, left + screen.current.width, screen.current.height};
        info.workArea = info.bounds;
        info.primary = all.empty();
        if (info.primary) {
            // A 1080-high primary gets a work area 1040 high; a screen less than 40 high gets an
            // empty work area rather than a negative height.
            info.workArea.bottom = std::max(info.workArea.top, info.workArea.bottom - panelHeight);
        }
        info.mode = screen.current;
        left = info.bounds.right;
        all.push_back(info);
    }
    return all;
}

std::vector<MonitorMode> HeadlessDisplays::modes(int display) const {
    std::lock_guard guard(lock_);
    return display >= 0 && display < int(screens_.size()) ? screens_[display].modes
                                                          : std::vector<MonitorMode>{};
}

bool HeadlessDisplays::showFullScreen(HWND window, int display, const MonitorMode* mode) {
    std::lock_guard guard(lock_);
    if (display < 0 || display >= int(screens_.size())) {
        return false;
    }
    if (mode) {
        screens_[display].current = *mode;
        // Without a mode nothing changes and nothing is recorded, so a later showWindowed has
        // nothing to restore.
        switchedBy_[window] = display;
    }
    return true;
}

void HeadlessDisplays::showWindowed(HWND window) {
    std::lock_guard guard(lock_);
    auto found = switchedBy_.find(window);
    if (found != switchedBy_.end()) {
        Screen& screen = screens_[found->second];
        screen.current = screen.desktop;
        switchedBy_.erase(found);
    }
}

} // namespace platform
