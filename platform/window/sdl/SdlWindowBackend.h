// The desktop backend on SDL2. Every SDL call is made on the process's main
// thread, when it looks for messages (pump): other threads only record what
// changed. Top-level windows become SDL windows when shown; their frames are
// presented through a streaming texture without waiting for the vertical
// blank, scaled to the window's size in pixels of the screen (SDL may give
// a HiDPI window more pixels than points); SDL's events are routed as window
// messages to the owning threads. Alt+Enter switches the window with the
// keyboard between a window and desktop full screen (a developer's key).
#pragma once

#include "platform/window/WindowBackend.h"

#include <map>
#include <mutex>
#include <set>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
union SDL_Event;

namespace platform {

class SdlWindowBackend : public WindowBackend {
public:
    SdlWindowBackend();
    ~SdlWindowBackend() override;

    void topLevelCreated(HWND window) override { note(&Pending::changed, window); }
    void topLevelDestroyed(HWND window) override { note(&Pending::destroyed, window); }
    void topLevelChanged(HWND window) override { note(&Pending::changed, window); }
    void topLevelRaised(HWND window) override { note(&Pending::raised, window); }
    void framePainted(HWND window) override { note(&Pending::painted, window); }
    void cursorChanged(HCURSOR cursor) override;
    void cursorDestroyed(HCURSOR cursor) override;
    SIZE screenSize() override;
    std::vector<MonitorMode> monitors() override;
    std::vector<DisplayInfo> displays() override;
    std::vector<MonitorMode> displayModes(int display) override;
    bool showFullScreen(HWND window, int display, const MonitorMode* mode) override;
    void showWindowed(HWND window) override;
    SIZE drawableSize(HWND window) override;
    POINT cursorPosition() override;
    void pump() override;

private:
    struct Display {
        SDL_Window* window = nullptr;
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        int textureWidth = 0;
        int textureHeight = 0;
        // Where the window was last put or seen: it moves only when the
        // program moves it (a Wayland desktop places windows itself).
        RECT placed{};
        bool fullScreen = false;
        POINT windowedOrigin{};
    };
    struct Pending {
        std::set<HWND> changed;
        std::set<HWND> painted;
        std::set<HWND> raised;
        std::set<HWND> destroyed;
        bool cursorChanged = false;
        HCURSOR cursor = nullptr;
        std::vector<HCURSOR> destroyedCursors;
    };

    void note(std::set<HWND> Pending::*list, HWND window);
    bool start();
    void applyPending();
    void readDisplays();
    void noteDrawableSize(HWND window);
    void toggleDesktopFullScreen(HWND window);
    void applyTextInput();
    void applyState(HWND window);
    void place(HWND window, Display& display, const RECT& rect);
    void present(HWND window);
    void destroyDisplay(HWND window);
    void applyCursor(HCURSOR cursor);
    void forgetCursor(HCURSOR cursor);
    void route(const SDL_Event& event);
    void routeWindowEvent(HWND window, const SDL_Event& event);
    HWND windowOf(unsigned sdlWindowId) const;

    std::mutex mutex_;
    Pending pending_;
    SIZE screen_{1920, 1080};
    // The desktop's displays, primary first, their SDL numbers and modes.
    std::vector<DisplayInfo> desktopDisplays_;
    std::vector<int> sdlDisplays_;
    std::vector<std::vector<MonitorMode>> desktopModes_;
    std::map<HWND, SIZE> drawableSizes_;
    bool started_ = false;
    bool failed_ = false;
    std::map<HWND, Display> displays_;       // main thread only
    std::map<HCURSOR, SDL_Cursor*> cursors_; // main thread only
};

} // namespace platform
