/*
 * Records each drop in a locked table under a handle made from a counter, and posts that handle in
 * WM_DROPFILES to the chosen window. The query functions read the record through the table, and
 * dragFinish removes it. The target is found by walking up from the child under the point to the
 * first window with WS_EX_ACCEPTFILES, carrying the point into each parent's client coordinates.
 */
#include "platform/input/DropFiles.h"

#include "platform/files/Path.h"
#include "platform/text/CodePage.h"
#include "platform/window/WindowInternal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace platform {

namespace {

struct Drop {
    std::vector<std::string> names; // Windows-style, code page
    std::vector<std::string> rejected;
    POINT point{};
    bool inClient = false;
};

// The drops handed out and not yet finished, by handle.
class DropTable {
public:
    static DropTable& instance() {
        static DropTable table;
        return table;
    }
    HDROP add(Drop drop) {
        std::lock_guard guard(mutex_);
        // Handles come from a counter that only grows, so a handle released by dragFinish is not
        // handed out again and later queries with it fail.
        const HDROP handle = reinterpret_cast<HDROP>(nextHandle_++);
        drops_.emplace(handle, std::move(drop));
        return handle;
    }
    // Runs fn on the drop under the lock; false for an unknown handle.
    template <class Fn> bool with(HDROP handle, Fn fn) {
        std::lock_guard guard(mutex_);
        const auto found = drops_.find(handle);
        if (found == drops_.end()) {
            return false;
        }
        // fn runs while the lock is held, so it must not call back into the table.
        fn(found->second);
        return true;
    }
    void remove(HDROP handle) {
        std::lock_guard guard(mutex_);
        drops_.erase(handle);
    }

private:
    std::mutex mutex_;
    std::uintptr_t nextHandle_ = 0xD0000;
    std::map<HDROP, Drop> drops_;
};

bool acceptsFiles(HWND window) {
    return (DWORD(getWindowLongPtr(window, GWL_EXSTYLE)) & WS_EX_ACCEPTFILES) != 0;
}

// The window under point (made its client coordinates) or its nearest
// ancestor that accepts files.
HWND dropTarget(HWND topLevel, POINT& point) {
    HWND window = childAtPoint(topLevel, point);
    // Reaching a null parent with no window accepting gives null, and the drop is refused.
    while (window && !acceptsFiles(window)) {
        const HWND parent = getAncestor(window, GA_PARENT);
        if (parent) {
            // The point passes through screen coordinates to move from the child's client area to
            // the parent's.
            POINT screen = point;
            clientToScreen(window, &screen);
            screenToClient(parent, &screen);
            point = screen;
        }
        window = parent;
    }
    return window;
}

// The names of the paths, those the code page cannot hold set apart.
void addNames(Drop& drop, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // A name counts as holdable only if converting it to the code page and back gives the same
        // UTF-8. Any lossy conversion sends it to the rejected list instead.
        if (toUtf8(fromUtf8(path)) == path) {
            drop.names.push_back(toWindowsPath(path));
        } else {
            drop.rejected.push_back(path);
            std::fprintf(stderr,
                         "lumivex: the dropped file \"%s\" has a name that code page %d cannot "
                         "hold; it is left out of the drop\n",
                         path.c_str(), currentCodePage());
        }
    }
}

} // namespace

void dragAcceptFiles(HWND window, bool accept) {
    const DWORD exStyle = DWORD(getWindowLongPtr(window, GWL_EXSTYLE));
    // Only the WS_EX_ACCEPTFILES bit changes; the other extended styles are kept.
    setWindowLongPtr(window, GWL_EXSTYLE,
                     accept ? exStyle | WS_EX_ACCEPTFILES : exStyle & ~WS_EX_ACCEPTFILES);
}

UINT dragQueryFile(HDROP drop, UINT index, char* buffer, UINT size) {
    UINT result = 0;
    DropTable::instance().with(drop, [&](const Drop& found) {
        if (index == 0xFFFFFFFFu) {
            result = UINT(found.names.size());
            return;
        }
        if (index >= found.names.size()) {
            return;
        }
        const std::string& name = found.names[index];
        if (!buffer) {
            result = UINT(name.size());
            return;
        }
        if (size == 0) {
            return;
        }
        // One byte is kept for the terminator: a 10-byte name with size 4 copies 3 bytes and
        // returns 3.
        result = UINT(std::min<std::size_t>(name.size(), size - 1));
        std::memcpy(buffer, name.data(), result);
        buffer[result] = '\0';
    });
    return result;
}

bool dragQueryPoint(HDROP drop, POINT* point) {
    bool inClient = false;
    // An unknown handle leaves point untouched and answers false.
    DropTable::instance().with(drop, [&](const Drop& found) {
        if (point) {
            *point = found.point;
        }
        inClient = found.inClient;
    });
    return inClient;
}

void dragFinish(HDROP drop) {
    DropTable::instance().remove(drop);
}

std::vector<std::string> dragRejectedNames(HDROP drop) {
    std::vector<std::string> rejected;
    DropTable::instance().with(drop, [&](const Drop& found) { rejected = found.rejected; });
    return rejected;
}

namespace windowInput {

bool dropFiles(HWND topLevel, POINT point, const std::vector<std::string>& paths) {
    const HWND target = dropTarget(topLevel, point);
    if (!target || paths.empty()) {
        return false;
    }
    Drop drop;
    // A drop whose names are all rejected is still posted, with a count of 0, and its rejected
    // names stay readable from its handle.
    addNames(drop, paths);
    RECT client{};
    getClientRect(target, &client);
    drop.point = point;
    // Client bounds are half-open: a point with x equal to client.right is outside.
    drop.inClient = point.x >= client.left && point.x < client.right && point.y >= client.top &&
                    point.y < client.bottom;
    const HDROP handle = DropTable::instance().add(std::move(drop));
    // When posting fails the record is removed at once, as no window received the handle to finish
    // it.
    if (!postMessage(target, WM_DROPFILES, reinterpret_cast<WPARAM>(handle), 0)) {
        dragFinish(handle);
        return false;
    }
    return true;
}

} // namespace windowInput

} // namespace platform
