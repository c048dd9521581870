/*
 * Stores each window's input context setting in its window record. The answer comes from walking
 * from a window through its parents (for child windows) or owners (for top-level ones) until some
 * window says Own or None.
 */
#include "platform/input/InputContext.h"

#include "platform/input/TextInput.h"
#include "platform/input/WindowInput.h"
#include "platform/window/WindowInternal.h"

namespace platform {

bool setInputContext(HWND window, InputContext context) {
    LockedWindow record(window);
    if (!record) {
        return false;
    }
    record->inputContext = int(context);
    return true;
}

bool hasInputContext(HWND window) {
    WindowRegistry& registry = WindowRegistry::instance();
    std::lock_guard guard(registry.mutex());
    // The registry lock is held for the whole walk. An unknown window, whether at the start or
    // along the chain, ends the walk with false.
    for (const WindowRecord* record = registry.find(window); record;) {
        if (record->inputContext != int(InputContext::Inherited)) {
            return record->inputContext == int(InputContext::Own);
        }
        const HWND next = record->isChild() ? record->parent : record->owner;
        if (!next) {
            // A chain of Inherited settings that ends at a window with neither parent nor owner
            // has a context.
            return true;
        }
        record = registry.find(next);
    }
    return false;
}

bool textInputWanted() {
    const HWND target = windowInput::keyTarget();
    return textInputEnabled() && (!target || hasInputContext(target));
}

} // namespace platform
