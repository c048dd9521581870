// The desktop backend on SDL2. Every SDL call is made on the process's main
// thread, when it looks for messages (pump) or waits: other threads only
// record what changed and wake it. Top-level windows become SDL windows when
// shown; their frames reach the screen through a presenter each (OpenGL
// when the window has a context, else the SDL renderer), paced by the
// present scheduler to the display's refresh and scaled to the window's
// size in pixels of the screen (SDL may give a HiDPI window more pixels than
// points); SDL's events are routed as window messages to the owning
// threads, only when the main thread looks for messages. Alt+Enter switches
// the window with the keyboard between a window and desktop full screen (a
// developer's key).
#pragma once

#include "platform/input/sdl/SdlInput.h"
#include "platform/window/PresentScheduler.h"
#include "platform/window/Presenter.h"
#include "platform/window/WindowBackend.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

struct SDL_Window;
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
    void framePainted(HWND window) override;
    void cursorChanged(HCURSOR cursor) override;
    void cursorDestroyed(HCURSOR cursor) override;
    void cursorShown(bool shown) override { input_.cursorShown(); }
    void captureChanged(HWND capture) override { input_.captureChanged(capture); }
    void textInputAreaChanged(HWND topLevel, RECT area) override {
        input_.textInputAreaChanged(topLevel, area);
    }
    void gamePadsWanted() override;
    SIZE screenSize() override;
    std::vector<MonitorMode> monitors() override;
    std::vector<DisplayInfo> displays() override;
    std::vector<MonitorMode> displayModes(int display) override;
    bool showFullScreen(HWND window, int display, const MonitorMode* mode) override;
    void showWindowed(HWND window) override;
    SIZE drawableSize(HWND window) override;
    POINT cursorPosition() override;
    void pump() override;
    void presentWhileWaiting() override;

private:
    struct Display {
        SDL_Window* window = nullptr;
        std::unique_ptr<Presenter> presenter;
        StagedFrame staged;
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
    void applyState(HWND window);
    // True when a window presented.
    bool presentDue();
    void paceLooks(bool busy);
    void place(HWND window, Display& display, const RECT& rect);
    void present(HWND window);
    std::unique_ptr<Presenter> makePresenter(SDL_Window* sdlWindow, HWND window);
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
    ThreadId mainThread_ = 0;
    PresentScheduler scheduler_;
    std::uint64_t lastBusy_ = 0; // main thread only
    DWORD lookInterval_ = 0;     // main thread only
    bool failed_ = false;
    std::map<HWND, Display> displays_;       // main thread only
    std::map<HCURSOR, SDL_Cursor*> cursors_; // main thread only
    SdlInput input_;
};

} // namespace platform
