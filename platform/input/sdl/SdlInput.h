// The desktop's keyboard, text input, drops and controllers through SDL2,
// for the desktop window backend. Other threads only record what they want
// (capture, cursor, text input area, controllers); apply, on the main thread
// where every SDL call is made, carries it out.
#pragma once

#include "platform/input/sdl/SdlGamePads.h"
#include "platform/window/Window.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;

namespace platform {

class SdlInput {
public:
    // windowOf: the window of an SDL window id, null when none.
    explicit SdlInput(std::function<HWND(unsigned)> windowOf);

    // Any thread.
    void captureChanged(HWND capture);
    void cursorShown();
    void textInputAreaChanged(HWND topLevel, RECT area);
    // Waits (at most a moment) until the main thread opened the controllers.
    void gamePadsWanted(bool onMainThread);

    // Main thread: carries out what was asked, reads the controllers.
    void apply();
    // Main thread: handles an input event; false for other events.
    bool route(const SDL_Event& event);

private:
    struct Pending {
        std::optional<bool> capture;
        bool cursorChanged = false;
        std::optional<std::pair<HWND, RECT>> textInputArea;
        bool gamePadsWanted = false;
    };
    struct DropBatch {
        HWND window = nullptr;
        std::vector<std::string> paths;
    };

    void applyTextInput();
    void routeKey(const SDL_Event& event);
    void completeDrop();

    std::function<HWND(unsigned)> windowOf_;
    std::mutex mutex_;
    std::condition_variable gamePadsOpened_;
    Pending pending_;
    SdlGamePads gamePads_;         // main thread only
    DropBatch drop_;               // main thread only
    std::pair<HWND, RECT> area_{}; // main thread only: the area asked for last
    RECT appliedArea_{};           // main thread only: the area SDL has
};

} // namespace platform
