#pragma once

#include "platform/window/Window.h"

// A window's cursor: its handle and whether it was loaded from a file (only
// those are destroyed on release).
class FCCursor {
public:
    FCCursor();
    FCCursor(const FCCursor&) = delete;
    FCCursor& operator=(const FCCursor&) = delete;
    virtual ~FCCursor();

    // nameOrId: a cursor file's name, or a number as MAKEINTRESOURCE gives it:
    // 0 the standard arrow, a standard cursor number (32512-32516,
    // 32640-32646, 32648, 32650) that cursor. Whatever fails to load gives
    // the standard arrow. The previous cursor is released first.
    void load(const char* nameOrId);
    // Takes the handle of another cursor, not its ownership.
    void take(const FCCursor& other);
    void release();

    HCURSOR handle() const { return m_handle; }
    bool isFromFile() const { return m_fromFile != FALSE; }

private:
    BOOL m_fromFile;
    HCURSOR m_handle;
};

// True when nameOrId carries a number rather than a text.
inline bool isResourceNumber(const char* nameOrId) {
    return reinterpret_cast<std::uintptr_t>(nameOrId) < 0x10000;
}
inline int resourceNumber(const char* nameOrId) {
    return int(reinterpret_cast<std::uintptr_t>(nameOrId));
}
