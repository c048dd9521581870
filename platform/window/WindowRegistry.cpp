/*
 * Keeps the window system's bookkeeping: a map from handle to owned window record, Z-ordered
 * sibling lists (the top-level list or a parent's children vector) and a class table keyed without
 * regard to case. add hands out a handle and links the record into its sibling list before storing
 * it, and remove unlinks it before dropping it. Callers hold the recursive mutex from instance()
 * around each other call.
 */
#include "platform/window/WindowRegistry.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// Class names compare without regard to ASCII case, as on Windows.
std::string classKey(const char* name) {
    // Null gives an empty key; for example "MyWnd" and "MYWND" both become "mywnd".
    std::string key = name ? name : "";
    for (char& c : key) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

} // namespace

WindowRegistry& WindowRegistry::instance() {
    static WindowRegistry registry;
    return registry;
}

WindowRecord* WindowRegistry::find(HWND window) {
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : found->second.get();
}

WindowRecord& WindowRegistry::add(std::unique_ptr<WindowRecord> record) {
    // Handles are never reused, so a stale handle never names a new window.
    record->handle = reinterpret_cast<HWND>(nextHandle_);
    nextHandle_ += 4;
    WindowRecord& added = *record;
    // Inserting at the front puts the new window at the top of its Z order. The parent is looked
    // up through the map, and a child whose parent is not found lands in the top-level list.
    siblings(added).insert(siblings(added).begin(), added.handle);
    windows_.emplace(added.handle, std::move(record));
    return added;
}

void WindowRegistry::remove(HWND window) {
    WindowRecord* record = find(window);
    if (!record) {
        return;
    }
    std::vector<HWND>& list = siblings(*record);
    // Only this handle leaves its sibling list; records of the window's children stay in the map.
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
    windows_.erase(window);
}

std::vector<HWND>& WindowRegistry::siblings(const WindowRecord& record) {
    if (record.isChild()) {
        if (WindowRecord* parent = find(record.parent)) {
            return parent->children;
        }
    }
    return topLevels_;
}

std::vector<HWND> WindowRegistry::allWindows() {
    std::vector<HWND> out;
    for (HWND top : topLevels_) {
        appendTree(top, out);
    }
    return out;
}

void WindowRegistry::appendTree(HWND window, std::vector<HWND>& out) {
    out.push_back(window);
    if (WindowRecord* record = find(window)) {
        for (HWND child : record->children) {
            appendTree(child, out);
        }
    }
}

std::shared_ptr<const WindowClassRecord> WindowRegistry::findClass(const char* name) {
    const auto found = classes_.find(classKey(name));
    return found == classes_.end() ? nullptr : found->second;
}

bool WindowRegistry::addClass(const WNDCLASSEX& info) {
    if (!info.lpszClassName || !*info.lpszClassName || !info.lpfnWndProc) {
        return false;
    }
    auto record = std::make_shared<WindowClassRecord>();
    record->info = info;
    record->name = info.lpszClassName;
    record->menuName = info.lpszMenuName ? info.lpszMenuName : "";
    // The stored WNDCLASSEX points at strings the record owns, so it does not depend on the
    // caller's buffers.
    record->info.lpszClassName = record->name.c_str();
    record->info.lpszMenuName = info.lpszMenuName ? record->menuName.c_str() : nullptr;
    // A name already registered in any letter case makes emplace fail, so false is returned and
    // the new record is dropped.
    return classes_.emplace(classKey(info.lpszClassName), std::move(record)).second;
}

bool WindowRegistry::removeClass(const char* name) {
    return classes_.erase(classKey(name)) != 0;
}

} // namespace platform
