/*
 * Thin calls on a menu handle. append adds MF_STRING, and appendSubMenu passes the sub-menu's
 * handle where an id would go. trackPopup shows sub-menu 0 rather than the menu itself, with
 * m_owner as the owning window.
 */
#include "app/window/FCMenu.h"

FCMenu::FCMenu(HMENU menu, HWND owner) : m_menu(menu), m_owner(owner) {}

FCMenu::~FCMenu() = default;

bool FCMenu::append(UINT flags, UINT id, const char* text) {
    return platform::appendMenu(m_menu, flags | MF_STRING, id, text);
}

bool FCMenu::appendSubMenu(UINT flags, HMENU subMenu, const char* text) {
    return platform::appendMenu(m_menu, flags | MF_POPUP, reinterpret_cast<std::uintptr_t>(subMenu),
                                text);
}

bool FCMenu::remove(UINT position, UINT flags) {
    return platform::deleteMenu(m_menu, position, flags);
}

int FCMenu::trackPopup(int x, int y, UINT flags) {
    return platform::trackPopupMenu(platform::subMenu(m_menu, 0), flags, x, y, m_owner);
}
