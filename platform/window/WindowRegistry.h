// The window system's own state: registered classes and the records of all
// live windows, found by handle. One lock guards all of it; it is never held
// while a window procedure runs.
#pragma once

#include "platform/window/Region.h"
#include "platform/window/Window.h"
#include "platform/window/WindowFrame.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct WindowClassRecord {
    WNDCLASSEX info{};
    std::string name;
    std::string menuName;
};

struct WindowRecord {
    HWND handle{};
    std::shared_ptr<const WindowClassRecord> windowClass;
    WNDPROC proc{};
    HWND parent{};              // the parent of a child window
    HWND owner{};               // the owner of a top-level window
    std::vector<HWND> children; // top of the Z order first
    DWORD style{};
    DWORD exStyle{};
    RECT rect{}; // children: parent's client coordinates; others: screen
    std::string title;
    std::vector<unsigned char> extra;
    LONG_PTR userData{};
    HINSTANCE instance{};
    HMENU menu{};
    ThreadId thread{};
    Region invalid; // client coordinates
    bool eraseInvalid = false;
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    bool destroying = false;
    int inputContext = 0;               // input/InputContext.h: 0 inherited, 1 own, -1 none
    std::shared_ptr<WindowFrame> frame; // top-level windows only

    bool isChild() const { return (style & WS_CHILD) != 0; }
    int width() const { return rect.right - rect.left; }
    int height() const { return rect.bottom - rect.top; }
};

class WindowRegistry {
public:
    static WindowRegistry& instance();

    std::recursive_mutex& mutex() { return mutex_; }

    // All of the following need the lock held.
    WindowRecord* find(HWND window);
    WindowRecord& add(std::unique_ptr<WindowRecord> record);
    void remove(HWND window);
    // Top-level windows, top of the Z order first.
    std::vector<HWND>& topLevels() { return topLevels_; }
    // Windows in tree order, parents before their children.
    std::vector<HWND> allWindows();
    // The window's siblings (the top-level list for a top-level window).
    std::vector<HWND>& siblings(const WindowRecord& record);

    std::shared_ptr<const WindowClassRecord> findClass(const char* name);
    bool addClass(const WNDCLASSEX& info);
    bool removeClass(const char* name);

private:
    void appendTree(HWND window, std::vector<HWND>& out);

    std::recursive_mutex mutex_;
    std::uintptr_t nextHandle_ = 0x10010;
    std::map<HWND, std::unique_ptr<WindowRecord>> windows_;
    std::vector<HWND> topLevels_;
    std::map<std::string, std::shared_ptr<const WindowClassRecord>> classes_;
};

// Locks the registry for the scope and finds a record (null when dead).
class LockedWindow {
public:
    explicit LockedWindow(HWND window)
        : guard_(WindowRegistry::instance().mutex()),
          record_(WindowRegistry::instance().find(window)) {}
    WindowRecord* operator->() const { return record_; }
    WindowRecord& operator*() const { return *record_; }
    explicit operator bool() const { return record_ != nullptr; }

private:
    std::lock_guard<std::recursive_mutex> guard_;
    WindowRecord* record_;
};

} // namespace platform
