// The window backend without a display: frames stay in memory where tests
// read them, the screen is one monitor of a fixed mode (LUMIVEX_SCREEN=WxH,
// WxHxBITS or WxHxBITS@HZ changes it; 1920x1080x32@60 by default) and
// input comes from scripts (LUMIVEX_INPUT_SCRIPT names one to play at start).
#pragma once

#include "platform/window/WindowBackend.h"
#include "platform/input/headless/InputScript.h"

#include <atomic>
#include <memory>

namespace platform {

class HeadlessWindowBackend : public WindowBackend {
public:
    HeadlessWindowBackend();
    ~HeadlessWindowBackend() override;

    void framePainted(HWND window) override { ++framesPainted_; }
    SIZE screenSize() override { return SIZE{screen_.width, screen_.height}; }
    std::vector<MonitorMode> monitors() override { return {screen_}; }
    POINT cursorPosition() override;

    // Paint completions so far, over all windows.
    unsigned framesPainted() const { return framesPainted_; }

private:
    MonitorMode screen_;
    std::atomic<unsigned> framesPainted_{0};
    std::unique_ptr<InputScriptPlayer> startupScript_;
};

} // namespace platform
