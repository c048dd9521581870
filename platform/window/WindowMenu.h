// Menus: items with command ids and texts, sub-menus, and the modal pop-up
// choice. The desktop shows a pop-up menu as a box with one button per
// enabled command; headless, LUMIVEX_MENU_ANSWER names the command chosen
// (none: the menu is dismissed).
#pragma once

#include "platform/window/Window.h"

namespace platform {

HMENU createMenu();
HMENU createPopupMenu();
// Destroys the menu and its sub-menus.
bool destroyMenu(HMENU menu);
// idOrSubmenu: the command id, or the sub-menu with MF_POPUP.
bool appendMenu(HMENU menu, UINT flags, std::uintptr_t idOrSubmenu, const char* text);
// position: a command id, or a position with MF_BYPOSITION. A deleted
// sub-menu is destroyed with its item.
bool deleteMenu(HMENU menu, UINT position, UINT flags);
int menuItemCount(HMENU menu);
HMENU subMenu(HMENU menu, int position);
// Shows the menu at the screen position; returns the chosen command with
// TPM_RETURNCMD (0 for none), else posts it to owner as WM_COMMAND and
// returns whether one was chosen.
int trackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner);

} // namespace platform
