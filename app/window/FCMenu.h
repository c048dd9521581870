#pragma once

#include "platform/window/WindowMenu.h"

// A menu and the window that owns it while it is shown.
class FCMenu {
public:
    FCMenu(HMENU menu, HWND owner);
    FCMenu(const FCMenu&) = delete;
    FCMenu& operator=(const FCMenu&) = delete;
    virtual ~FCMenu();

    // A text item (MF_STRING and flags) with its command id.
    bool append(UINT flags, UINT id, const char* text);
    // A sub-menu item (MF_POPUP and flags); the menu takes the sub-menu.
    bool appendSubMenu(UINT flags, HMENU subMenu, const char* text);
    bool remove(UINT position, UINT flags);
    // Shows the first sub-menu at the screen position; with TPM_RETURNCMD
    // the chosen command (0 for none).
    int trackPopup(int x, int y, UINT flags);

    HMENU handle() const { return m_menu; }
    HWND owner() const { return m_owner; }

private:
    HMENU m_menu;
    HWND m_owner;
};
