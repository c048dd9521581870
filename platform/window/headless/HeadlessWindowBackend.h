// The window backend without a display: frames stay in memory where tests
// read them, the screen is one monitor of a fixed mode (LUMIVEX_SCREEN=WxH,
// WxHxBITS or WxHxBITS@HZ changes it; 1920x1080x32@60 by default) and
// input comes from scripts (LUMIVEX_INPUT_SCRIPT names one to play at start).
//
// Presents are paced as on the desktop (PresentScheduler, at the screen's
// refresh rate) and made on the thread that finished a paint, looks for
// messages or waits; each is written to the present log: which window,
// when, and the damaged rectangles that an upload would carry, with a copy
// of the frame as presented when asked for.
#pragma once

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
    SIZE screenSize() override { return SIZE{screen_.width, screen_.height}; }
    std::vector<MonitorMode> monitors() override { return {screen_}; }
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

    MonitorMode screen_;
    std::unique_ptr<InputScriptPlayer> startupScript_;
    PresentScheduler scheduler_;
    mutable std::mutex mutex_; // the staged frames and the log
    std::map<HWND, StagedFrame> staged_;
    std::deque<PresentRecord> log_;
    bool keepImages_ = false;
};

} // namespace platform
