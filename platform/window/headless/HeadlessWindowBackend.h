// The window backend without a display: frames stay in memory where tests
// read them, the displays are a twin of a desktop's set by the environment
// (HeadlessDisplays: LUMIVEX_SCREEN, LUMIVEX_SCREEN_MODES,
// LUMIVEX_SCREEN_DENSITY) and input comes from scripts
// (LUMIVEX_INPUT_SCRIPT names one to play at start).
//
// Presents are paced as on the desktop (PresentScheduler, at the primary
// display's refresh rate) and made on the thread that finished a paint,
// looks for messages or waits; each is written to the present log: which
// window, when, and the damaged rectangles that an upload would carry, with
// a copy of the frame as presented when asked for.
#pragma once

#include "platform/display/headless/HeadlessDisplays.h"
#include "platform/input/headless/InputScript.h"
#include "platform/window/PresentScheduler.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowFrame.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

struct PresentRecord {
    HWND window = nullptr;
    std::uint64_t time = 0; // milliseconds of the process's clock
    std::vector<RECT> damage;
    FrameImage image; // empty unless keepPresentedImages
};

class HeadlessWindowBackend : public WindowBackend {
public:
    HeadlessWindowBackend();
    ~HeadlessWindowBackend() override;

    void topLevelDestroyed(HWND window) override;
    void framePainted(HWND window) override;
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
    void pump() override { presentDue(); }
    void presentWhileWaiting() override { presentDue(); }

    // The present log, oldest first (the latest LOG_LIMIT presents).
    static constexpr std::size_t LOG_LIMIT = 4096;
    std::vector<PresentRecord> presents() const;
    void clearPresents();
    void keepPresentedImages(bool keep);

private:
    void presentDue();
    StagedFrame takeStaged(HWND window);

    HeadlessDisplays displays_;
    std::unique_ptr<InputScriptPlayer> startupScript_;
    PresentScheduler scheduler_;
    mutable std::mutex mutex_; // the staged frames and the log
    std::map<HWND, StagedFrame> staged_;
    std::deque<PresentRecord> log_;
    bool keepImages_ = false;
};

} // namespace platform
