// The window backend without a display: frames stay in memory where tests
// read them, the displays are a twin of a desktop's set by the environment
// (HeadlessDisplays: LUMIVEX_SCREEN, LUMIVEX_SCREEN_MODES,
// LUMIVEX_SCREEN_DENSITY) and input comes from scripts
// (LUMIVEX_INPUT_SCRIPT names one to play at start).
#pragma once

#include "platform/display/headless/HeadlessDisplays.h"
#include "platform/input/headless/InputScript.h"
#include "platform/window/WindowBackend.h"

#include <atomic>
#include <memory>

namespace platform {

class HeadlessWindowBackend : public WindowBackend {
public:
    HeadlessWindowBackend();
    ~HeadlessWindowBackend() override;

    void topLevelDestroyed(HWND window) override { displays_.showWindowed(window); }
    void framePainted(HWND window) override { ++framesPainted_; }
    SIZE screenSize() override;
    std::vector<MonitorMode> monitors() override;
    std::vector<DisplayInfo> displays() override { return displays_.displays(); }
    std::vector<MonitorMode> displayModes(int display) override { return displays_.modes(display); }
    bool showFullScreen(HWND window, int display, const MonitorMode* mode) override {
        return displays_.showFullScreen(window, display, mode);
    }
    void showWindowed(HWND window) override { displays_.showWindowed(window); }
    SIZE drawableSize(HWND window) override;
    POINT cursorPosition() override;

    // Paint completions so far, over all windows.
    unsigned framesPainted() const { return framesPainted_; }

private:
    HeadlessDisplays displays_;
    std::atomic<unsigned> framesPainted_{0};
    std::unique_ptr<InputScriptPlayer> startupScript_;
};

} // namespace platform
