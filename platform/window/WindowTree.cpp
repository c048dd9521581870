// Geometry and state of the window tree, read under the registry lock.
#include "platform/window/WindowInternal.h"

#include <algorithm>

namespace platform {

namespace {

WindowRecord* parentOf(const WindowRecord& record) {
    // Only a window with WS_CHILD has a parent here; a top-level window's owner is not followed.
    return record.isChild() ? WindowRegistry::instance().find(record.parent) : nullptr;
}

RECT intersect(const RECT& a, const RECT& b) {
    RECT out{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom)};
    // Rectangles that do not overlap, or that only touch, give an empty RECT.
    if (out.right <= out.left || out.bottom <= out.top) {
        return RECT{};
    }
    return out;
}

bool contains(const RECT& r, POINT p) {
    // The range is half-open: the right and bottom edges lie outside, so a point at x == right
    // misses.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

// point arrives in window's client coordinates and leaves in those of the window found. Children
// are tried from the top of the Z order, and the first visible, enabled one that contains the
// point is entered, repeating until none does. For example (30,40) over a child at (10,20) becomes
// (20,20). With no hit the window itself is returned, and null only if window is not registered.
HWND childAtPoint(HWND window, POINT& point) {
    WindowRegistry& registry = WindowRegistry::instance();
    std::lock_guard guard(registry.mutex());
    WindowRecord* record = registry.find(window);
    bool descended = true;
    while (record && descended) {
        descended = false;
        for (HWND child : record->children) {
            WindowRecord* candidate = registry.find(child);
            if (candidate->visible && !(candidate->style & WS_DISABLED) &&
                contains(candidate->rect, point)) {
                point.x -= candidate->rect.left;
                point.y -= candidate->rect.top;
                record = candidate;
                descended = true;
                break;
            }
        }
    }
    return record ? record->handle : nullptr;
}

HWND windowFromPoint(POINT screenPoint) {
    WindowRegistry& registry = WindowRegistry::instance();
    std::lock_guard guard(registry.mutex());
    for (HWND top : registry.topLevels()) {
        WindowRecord* record = registry.find(top);
        // The first visible, non-minimized top-level window under the point wins, since the list
        // starts at the top of the Z order.
        if (record->visible && !record->minimized && contains(record->rect, screenPoint)) {
            POINT point{screenPoint.x - record->rect.left, screenPoint.y - record->rect.top};
            // childAtPoint locks the same recursive mutex again, which this thread already holds.
            return childAtPoint(top, point);
        }
    }
    return nullptr;
}

DWORD stateStyle(const WindowRecord& record) {
    return (record.visible ? WS_VISIBLE : 0) | (record.minimized ? WS_MINIMIZE : 0) |
           (record.maximized ? WS_MAXIMIZE : 0);
}

// Adds each ancestor's origin to the window's own, and a top-level rect is in screen coordinates.
// For example, a child at (5,5) in a top-level window at (100,200) is at (105,205). The walk stops
// at a parent that is not found.
POINT screenOrigin(const WindowRecord& record) {
    POINT origin{record.rect.left, record.rect.top};
    for (WindowRecord* parent = parentOf(record); parent; parent = parentOf(*parent)) {
        origin.x += parent->rect.left;
        origin.y += parent->rect.top;
    }
    return origin;
}

// Gives the window's offset within its top-level window. It works like screenOrigin, but the
// top-level rect is not added, and a top-level window gives (0,0).
POINT frameOrigin(const WindowRecord& record) {
    if (!record.isChild()) {
        return POINT{0, 0};
    }
    POINT origin{record.rect.left, record.rect.top};
    for (WindowRecord* parent = parentOf(record); parent && parent->isChild();
         parent = parentOf(*parent)) {
        origin.x += parent->rect.left;
        origin.y += parent->rect.top;
    }
    return origin;
}

// Clips the window's rect, taken in its own coordinates, by each ancestor's area mapped into those
// coordinates. For example, a 50x50 child at (10,10) in a 40x40 parent maps the parent to
// (-10,-10)-(30,30), giving (0,0)-(30,30). A broken parent chain gives an empty rect.
RECT visibleClientRect(const WindowRecord& record) {
    RECT visible{0, 0, record.width(), record.height()};
    POINT offset{0, 0}; // client origin of record in the current ancestor
    const WindowRecord* current = &record;
    while (current->isChild()) {
        offset.x += current->rect.left;
        offset.y += current->rect.top;
        const WindowRecord* parent = parentOf(*current);
        if (!parent) {
            return RECT{};
        }
        const RECT parentArea{-offset.x, -offset.y, parent->width() - offset.x,
                              parent->height() - offset.y};
        visible = intersect(visible, parentArea);
        current = parent;
    }
    return visible;
}

Region paintableRegion(const WindowRecord& record) {
    Region region(visibleClientRect(record));
    WindowRegistry& registry = WindowRegistry::instance();
    // Children's rects are already in this window's client coordinates, so visible ones are cut
    // out unchanged.
    for (HWND child : record.children) {
        if (const WindowRecord* shown = registry.find(child); shown->visible) {
            region.subtract(shown->rect);
        }
    }
    POINT offset{0, 0}; // client origin of record in the parent of current
    for (const WindowRecord* current = &record; current->isChild();) {
        offset.x += current->rect.left;
        offset.y += current->rect.top;
        const WindowRecord* parent = parentOf(*current);
        if (!parent) {
            return Region();
        }
        // Siblings before current in the list are above it in Z order. Their rects, in the
        // parent's coordinates, are shifted by offset into this window's coordinates before being
        // cut out.
        for (HWND sibling : parent->children) {
            if (sibling == current->handle) {
                break;
            }
            if (const WindowRecord* above = registry.find(sibling); above->visible) {
                RECT covered = above->rect;
                covered.left -= offset.x;
                covered.right -= offset.x;
                covered.top -= offset.y;
                covered.bottom -= offset.y;
                region.subtract(covered);
            }
        }
        current = parent;
    }
    return region;
}

// Every window up the chain must be visible. With paintable set, a minimized top-level window also
// counts as not shown, and a broken parent chain gives false.
bool isShownOnScreen(const WindowRecord& record, bool paintable) {
    const WindowRecord* current = &record;
    for (;;) {
        if (!current->visible) {
            return false;
        }
        if (!current->isChild()) {
            return !(paintable && current->minimized);
        }
        current = parentOf(*current);
        if (!current) {
            return false;
        }
    }
}

// Returns null when a parent on the way up is not registered.
WindowRecord* topLevelOf(WindowRecord& record) {
    WindowRecord* current = &record;
    while (current && current->isChild()) {
        current = parentOf(*current);
    }
    return current;
}

void reorderSibling(WindowRecord& record, HWND insertAfter) {
    // Topmost requests are treated as a plain move to the top; no separate topmost band is kept.
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        insertAfter = HWND_TOP;
    }
    std::vector<HWND>& list = WindowRegistry::instance().siblings(record);
    list.erase(std::remove(list.begin(), list.end(), record.handle), list.end());
    if (insertAfter == HWND_BOTTOM) {
        list.push_back(record.handle);
        return;
    }
    auto position = std::find(list.begin(), list.end(), insertAfter);
    // An insertAfter not found in the list, including the window's own handle after the erase,
    // puts the window first; otherwise it goes just below insertAfter.
    list.insert(position == list.end() ? list.begin() : position + 1, record.handle);
}

ShowChange applyShowCommand(WindowRecord& record, int command) {
    ShowChange change;
    change.wasVisible = record.visible;
    change.topLevel = !record.isChild();
    const bool wasMinimized = record.minimized;
    const bool wasMaximized = record.maximized;
    switch (command) {
    case SW_HIDE:
        record.visible = false;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        record.visible = true;
        record.minimized = true;
        break;
    case SW_SHOWMAXIMIZED:
        record.visible = true;
        record.minimized = false;
        record.maximized = true;
        change.activate = true;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        record.visible = true;
        record.minimized = false;
        // SW_RESTORE from minimized returns a window that was maximized to maximized;
        // SW_SHOWNORMAL, or a restore of a window that is not minimized, clears maximized. For
        // example, maximize, then SW_MINIMIZE, then SW_RESTORE gives sizeKind SIZE_MAXIMIZED.
        record.maximized = record.maximized && command == SW_RESTORE && wasMinimized;
        change.activate = true;
        break;
    case SW_SHOW:
        record.visible = true;
        change.activate = true;
        break;
    // These commands only show the window; they ask for no activation and leave the min/max state
    // alone.
    default: // SW_SHOWNA, SW_SHOWNOACTIVATE and the rest
        record.visible = true;
        break;
    }
    // Only top-level windows are activated, whatever the command.
    change.activate = change.activate && change.topLevel;
    change.visibleNow = record.visible;
    change.visibilityChanged = change.wasVisible != record.visible;
    // sizeKind is set here only when the minimized or maximized state changes; showing a window
    // that is already normal leaves it unset.
    if (record.minimized != wasMinimized || record.maximized != wasMaximized) {
        change.sizeKind = record.minimized   ? int(SIZE_MINIMIZED)
                          : record.maximized ? int(SIZE_MAXIMIZED)
                                             : int(SIZE_RESTORED);
    }
    return change;
}

} // namespace platform
