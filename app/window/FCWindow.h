#pragma once

#include "app/window/FCCursor.h"
#include "app/window/FCVWin.h"
#include "app/window/FCWindowHandlers.h"

// The base of every window the system creates. The class describes its
// window class and window through virtual parameters; create registers the
// class, creates, shows and announces the window. One window procedure for
// all classes finds the object in the window's extra bytes and hands every
// message to one virtual handler through dispatch.
class FCWindow : public FCVWin {
public:
    // parent: the parent or owner window, null for a top-level window.
    explicit FCWindow(HWND parent);
    // Sends WM_CLOSE to a live window, so that the close query and the
    // default destruction run while the object still exists.
    ~FCWindow() override;
    int kind() const override;

    // Creation protocol; each returns 1 on success, 0 on failure.
    virtual int createWindow(const char* className);
    virtual int create();
    virtual int createEx();
    virtual void setCursor(const FCCursor& cursor);
    // A cursor file's name or a cursor number (MAKEINTRESOURCE).
    virtual void setCursor(const char* nameOrId);
    virtual LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    virtual UINT classStyle();
    virtual int classExtraBytes();
    virtual int windowExtraBytes();
    virtual HICON icon();
    virtual HCURSOR classCursor();
    virtual HBRUSH background();
    virtual const char* menuName();
    virtual const char* className();
    virtual HICON smallIcon();
    virtual DWORD exStyle();
    virtual const char* title();
    virtual DWORD style();
    virtual int x();
    virtual int y();
    virtual int width();
    virtual int height();
    virtual HWND parentHandle();
    virtual HMENU menu();
    virtual HMENU loadMenu(const char* name);
    virtual int showCommand();
    virtual bool acceptCreated();
    virtual void onCreated();

    // Message handlers.
    virtual BOOL onClose(WPARAM wParam, LPARAM lParam);
    virtual LRESULT onDefault(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void onPaintBegin();
    virtual void onPaint(PAINTSTRUCT& paint);
    virtual void onPaintEnd();
    virtual LRESULT onUser(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT onApp(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT onDestroy(WPARAM wParam, LPARAM lParam);
    virtual LRESULT onCreate(WPARAM wParam, LPARAM lParam);
#define FC_DECLARE_HANDLER(name, message) virtual LRESULT name(WPARAM wParam, LPARAM lParam);
    FC_WINDOW_HANDLERS_BEFORE_SETCURSOR(FC_DECLARE_HANDLER)
    virtual LRESULT onSetCursor(WPARAM wParam, LPARAM lParam);
    FC_WINDOW_HANDLERS_AFTER_SETCURSOR(FC_DECLARE_HANDLER)
#undef FC_DECLARE_HANDLER

    // The one window procedure of every class.
    static LRESULT windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void windowRect(RECT& out) const;
    void clientRect(RECT& out) const;
    void enable(bool enabled);
    bool isEnabled() const;
    void bringToForeground();
    bool post(UINT message, WPARAM wParam, LPARAM lParam) const;
    bool postToParent(UINT message, WPARAM wParam, LPARAM lParam) const;
    HWND topLevel() const;
    FCVWin& parent() {
        return m_parent;
    }
    const FCCursor& cursor() const {
        return m_cursor;
    }
    const FCString& cursorName() const {
        return m_cursorName;
    }
    DWORD dragFlag() const {
        return m_dragFlag;
    }
    void setDragFlag(DWORD flag) {
        m_dragFlag = flag;
    }

protected:
    // DefWindowProc for this window with the handler's own message.
    LRESULT defaultProcessing(UINT message, WPARAM wParam, LPARAM lParam);

    FCVWin m_parent;
    FCCursor m_cursor;
    FCString m_cursorName;
    DWORD m_dragFlag;

private:
    WNDCLASSEX classRecord();
    int createFromClass(const WNDCLASSEX& cls);
    int createRegistered(const char* className, bool askAcceptance);
    LRESULT paintMessage(WPARAM wParam, LPARAM lParam);
};
