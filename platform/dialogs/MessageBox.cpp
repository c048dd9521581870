/*
 * One atomic pointer selects the backend for message boxes. messageBox converts its texts to UTF-8
 * and passes them to that backend, or to the headless singleton while none is set.
 */
#include "platform/dialogs/MessageBox.h"

#include "platform/text/CodePage.h"
#include "platform/dialogs/headless/HeadlessDialogs.h"

#include <atomic>

namespace platform {

namespace {

// Atomic because boxes may be shown on any thread while the backend is set or cleared.
std::atomic<DialogBackend*> g_backend{nullptr};

} // namespace

void setDialogBackend(DialogBackend* backend) {
    g_backend.store(backend);
}

DialogBackend& dialogBackend() {
    DialogBackend* backend = g_backend.load();
    return backend ? *backend : HeadlessDialogs::instance();
}

int messageBox(HWND owner, const char* text, const char* caption, UINT flags) {
    // Windows shows "Error" for a missing caption.
    return dialogBackend().messageBox(owner, toUtf8(text ? text : ""),
                                      toUtf8(caption ? caption : "Error"), flags);
}

} // namespace platform
