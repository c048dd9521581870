// The message handlers of FCWindow whose default is the default window
// procedure, in slot order: HANDLER(name, message). The first list takes
// the slots after WM_CREATE's, the second those after WM_SETCURSOR's.
#pragma once

// Each HANDLER(name, message) entry hands the macro passed in a handler name and its message
// constant. In FCWindow.h, FC_DECLARE_HANDLER turns each entry into a virtual LRESULT name(WPARAM,
// LPARAM), declared between onCreate and onSetCursor. The entries become virtual declarations in
// list order, so inserting, removing or reordering one moves every later FCWindow virtual to
// another slot. FC_DECLARE_HANDLER drops the message argument, so a message constant only needs to
// be defined where an expansion actually uses it.
#define FC_WINDOW_HANDLERS_BEFORE_SETCURSOR(HANDLER)                                               \
    HANDLER(onTimer, WM_TIMER)                                                                     \
    HANDLER(onQueryEndSession, WM_QUERYENDSESSION)                                                 \
    HANDLER(onEndSession, WM_ENDSESSION)                                                           \
    HANDLER(onCommand, WM_COMMAND)                                                                 \
    HANDLER(onNotify, WM_NOTIFY)                                                                   \
    HANDLER(onParentNotify, WM_PARENTNOTIFY)                                                       \
    HANDLER(onSysCommand, WM_SYSCOMMAND)                                                           \
    HANDLER(onDisplayChange, WM_DISPLAYCHANGE)                                                     \
    HANDLER(onLButtonDblClk, WM_LBUTTONDBLCLK)                                                     \
    HANDLER(onLButtonDown, WM_LBUTTONDOWN)                                                         \
    HANDLER(onLButtonUp, WM_LBUTTONUP)                                                             \
    HANDLER(onRButtonDblClk, WM_RBUTTONDBLCLK)                                                     \
    HANDLER(onRButtonDown, WM_RBUTTONDOWN)                                                         \
    HANDLER(onRButtonUp, WM_RBUTTONUP)                                                             \
    HANDLER(onMButtonDown, WM_MBUTTONDOWN)                                                         \
    HANDLER(onMButtonUp, WM_MBUTTONUP)                                                             \
    HANDLER(onMouseMove, WM_MOUSEMOVE)                                                             \
    HANDLER(onDropFiles, WM_DROPFILES)

// This list is the second half of the slot order and is expanded right after the hand-declared
// onSetCursor. onSetCursor stays out of both lists because the lists hold only handlers whose
// default is the default window procedure. Splitting the lists around it keeps its slot between
// onDropFiles and onChar. MM_MCINOTIFY comes from the multimedia headers, not the window messages,
// so any expansion that uses the message argument needs it defined at that point. onDeviceChange
// ends the macro without a trailing backslash, so an entry added after it needs one on the line
// before.
#define FC_WINDOW_HANDLERS_AFTER_SETCURSOR(HANDLER)                                                \
    HANDLER(onChar, WM_CHAR)                                                                       \
    HANDLER(onKeyDown, WM_KEYDOWN)                                                                 \
    HANDLER(onKeyUp, WM_KEYUP)                                                                     \
    HANDLER(onSysChar, WM_SYSCHAR)                                                                 \
    HANDLER(onSysKeyDown, WM_SYSKEYDOWN)                                                           \
    HANDLER(onSysKeyUp, WM_SYSKEYUP)                                                               \
    HANDLER(onQueryOpen, WM_QUERYOPEN)                                                             \
    HANDLER(onSize, WM_SIZE)                                                                       \
    HANDLER(onSizing, WM_SIZING)                                                                   \
    HANDLER(onGetMinMaxInfo, WM_GETMINMAXINFO)                                                     \
    HANDLER(onMove, WM_MOVE)                                                                       \
    HANDLER(onMoving, WM_MOVING)                                                                   \
    HANDLER(onWindowPosChanged, WM_WINDOWPOSCHANGED)                                               \
    HANDLER(onWindowPosChanging, WM_WINDOWPOSCHANGING)                                             \
    HANDLER(onEnterSizeMove, WM_ENTERSIZEMOVE)                                                     \
    HANDLER(onExitSizeMove, WM_EXITSIZEMOVE)                                                       \
    HANDLER(onInitMenuPopup, WM_INITMENUPOPUP)                                                     \
    HANDLER(onContextMenu, WM_CONTEXTMENU)                                                         \
    HANDLER(onActivateApp, WM_ACTIVATEAPP)                                                         \
    HANDLER(onActivate, WM_ACTIVATE)                                                               \
    HANDLER(onSetFocus, WM_SETFOCUS)                                                               \
    HANDLER(onKillFocus, WM_KILLFOCUS)                                                             \
    HANDLER(onHScroll, WM_HSCROLL)                                                                 \
    HANDLER(onVScroll, WM_VSCROLL)                                                                 \
    HANDLER(onPaletteChanged, WM_PALETTECHANGED)                                                   \
    HANDLER(onQueryNewPalette, WM_QUERYNEWPALETTE)                                                 \
    HANDLER(onSysColorChange, WM_SYSCOLORCHANGE)                                                   \
    HANDLER(onNcActivate, WM_NCACTIVATE)                                                           \
    HANDLER(onNcHitTest, WM_NCHITTEST)                                                             \
    HANDLER(onImeChar, WM_IME_CHAR)                                                                \
    HANDLER(onCopyData, WM_COPYDATA)                                                               \
    HANDLER(onMciNotify, MM_MCINOTIFY)                                                             \
    HANDLER(onEraseBkgnd, WM_ERASEBKGND)                                                           \
    HANDLER(onDeviceChange, WM_DEVICECHANGE)
