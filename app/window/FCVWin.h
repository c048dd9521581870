#pragma once

#include "foundation/FCString.h"
#include "platform/window/Window.h"

// A thin wrapper of a window handle that may belong to any window, a foreign
// one included. Operations that need a window do nothing while the handle
// is null or names no live window.
class FCVWin {
public:
    FCVWin();
    explicit FCVWin(HWND handle);
    FCVWin(const FCVWin& other);
    FCVWin& operator=(const FCVWin& other);

    virtual ~FCVWin();
    virtual int kind() const;
    // Keeps the window's position and gives it the new size.
    virtual void resize(int width, int height, bool repaint);
    virtual void redrawArea(int x, int y, int width, int height, bool erase);
    virtual void redraw(const RECT* rect, bool erase);
    virtual void update();
    virtual void invalidateArea(int x, int y, int width, int height, bool erase);
    // A null rectangle means the whole client area.
    virtual void invalidate(const RECT* rect, bool erase);

    HWND handle() const { return m_handle; }
    void setHandle(HWND handle) { m_handle = handle; }
    bool isLive() const;
    const FCString& name() const { return m_name; }
    void setName(const char* name) { m_name = name; }

protected:
    HWND m_handle;
    FCString m_name;
};
