/*
 * Keeps menus as lists of items behind one mutex shared by all menus, so a menu made on one thread
 * can be shown on another. Command items hold an id; pop-up items hold a sub-menu that is
 * destroyed with its menu or with its item. trackPopupMenu collects the enabled commands with
 * their shown text and asks the desktop or, when headless, the environment for one. It then
 * returns the choice or posts it to the owner as WM_COMMAND.
 */
#include "platform/window/WindowMenu.h"

#include "platform/Backend.h"
#include "platform/text/CodePage.h"
#include "platform/dialogs/sdl/SdlChoiceBox.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A command item has a null subMenu; a pop-up item has id 0 and holds its subMenu.
struct HMENU__ {
    struct Item {
        UINT flags;
        std::uintptr_t id;
        std::string text;
        HMENU subMenu;
    };
    std::vector<Item> items;
};

namespace platform {

namespace {

// Menus are made and changed by one thread at a time, but a menu may be
// made on one thread and shown on another.
std::mutex& menuLock() {
    // A function-local static is made on first use, so it exists before any menu call needs it.
    static std::mutex lock;
    return lock;
}

// The text as shown: without the accelerator marks and the shortcut after a tab.
std::string displayText(const std::string& text) {
    std::string shown;
    // Stops at the first tab. An ampersand is dropped and the character after it kept, so
    // "&Open\tCtrl+O" shows as "Open" and "&&" as a single "&". An ampersand at the very end
    // stays.
    for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return toUtf8(shown);
}

struct Choice {
    std::uintptr_t id;
    std::string label;
};

std::vector<Choice> commandsOf(HMENU menu) {
    std::lock_guard guard(menuLock());
    std::vector<Choice> choices;
    for (const auto& item : menu->items) {
        // Pop-ups, separators, and disabled or grayed items are not offered, so they can never be
        // chosen.
        if (!(item.flags & (MF_POPUP | MF_SEPARATOR | MF_GRAYED | MF_DISABLED))) {
            choices.push_back(Choice{item.id, displayText(item.text)});
        }
    }
    return choices;
}

std::uintptr_t chooseOnDesktop(const std::vector<Choice>& choices) {
    std::vector<std::string> labels;
    for (const Choice& choice : choices) {
        labels.push_back(choice.label);
    }
    const int answer = showSdlChoiceBox("", "", labels);
    // A negative answer means the box closed without a choice and gives 0, the id for none.
    return answer < 0 ? 0 : choices[std::size_t(answer)].id;
}

std::uintptr_t chooseHeadless(const std::vector<Choice>& choices) {
    const char* setting = std::getenv("LUMIVEX_MENU_ANSWER");
    // The setting is read as a decimal id. An id that names no offered command gives 0, the same
    // as when the setting is unset.
    const std::uintptr_t wanted = setting ? std::strtoul(setting, nullptr, 10) : 0;
    for (const Choice& choice : choices) {
        if (choice.id == wanted) {
            return wanted;
        }
    }
    return 0;
}

} // namespace

HMENU createMenu() {
    return new HMENU__;
}

HMENU createPopupMenu() {
    return new HMENU__;
}

bool destroyMenu(HMENU menu) {
    if (!menu) {
        return false;
    }
    for (const auto& item : menu->items) {
        destroyMenu(item.subMenu);
    }
    delete menu;
    return true;
}

bool appendMenu(HMENU menu, UINT flags, std::uintptr_t idOrSubmenu, const char* text) {
    if (!menu) {
        return false;
    }
    std::lock_guard guard(menuLock());
    const bool popup = (flags & MF_POPUP) != 0;
    // With MF_POPUP the argument is the sub-menu handle and the id is 0; otherwise the argument is
    // the id and there is no sub-menu. A null text is stored as empty.
    menu->items.push_back(HMENU__::Item{flags, popup ? 0 : idOrSubmenu, text ? text : "",
                                        popup ? reinterpret_cast<HMENU>(idOrSubmenu) : nullptr});
    return true;
}

bool deleteMenu(HMENU menu, UINT position, UINT flags) {
    if (!menu) {
        return false;
    }
    HMENU removedSubMenu = nullptr;
    {
        std::lock_guard guard(menuLock());
        auto& items = menu->items;
        auto found = items.end();
        if (flags & MF_BYPOSITION) {
            found = position < items.size() ? items.begin() + position : items.end();
        } else {
            found = std::find_if(items.begin(), items.end(), [&](const HMENU__::Item& item) {
                // When matching by command, only items without a sub-menu match, so a pop-up
                // item's id of 0 is never found this way.
                return !item.subMenu && item.id == position;
            });
        }
        if (found == items.end()) {
            return false;
        }
        removedSubMenu = found->subMenu;
        items.erase(found);
    }
    // The sub-menu is destroyed after the lock is released.
    destroyMenu(removedSubMenu);
    return true;
}

int menuItemCount(HMENU menu) {
    if (!menu) {
        return -1;
    }
    std::lock_guard guard(menuLock());
    return int(menu->items.size());
}

HMENU subMenu(HMENU menu, int position) {
    if (!menu) {
        return nullptr;
    }
    std::lock_guard guard(menuLock());
    // An out-of-range position and a command item both give null.
    return position >= 0 && std::size_t(position) < menu->items.size()
               ? menu->items[std::size_t(position)].subMenu
               : nullptr;
}

int trackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) {
    if (!menu) {
        return 0;
    }
    const std::vector<Choice> choices = commandsOf(menu);
    const std::uintptr_t chosen = isHeadless() ? chooseHeadless(choices) : chooseOnDesktop(choices);
    // With TPM_RETURNCMD nothing is posted. Otherwise the id goes to owner as WM_COMMAND's wParam
    // and the result is 1 or 0.
    if (flags & TPM_RETURNCMD) {
        return int(chosen);
    }
    if (chosen && owner) {
        postMessage(owner, WM_COMMAND, chosen, 0);
    }
    return chosen != 0;
}

} // namespace platform
