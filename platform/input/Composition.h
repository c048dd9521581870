// The input method's composition (preedit) as Windows' IME messages: its
// start (WM_IME_STARTCOMPOSITION), each change of the string or of the
// cursor (WM_IME_COMPOSITION with GCS_COMPSTR | GCS_CURSORPOS), the result
// (WM_IME_COMPOSITION with GCS_RESULTSTR) and the end
// (WM_IME_ENDCOMPOSITION), all to the window that received keys when the
// composition began. The default handling of the result posts its
// characters (WM_IME_CHAR, WM_CHAR), so a window that handles the result
// itself gets them once. One composition at a time, as the desktop has one
// input method.
#pragma once

#include "platform/window/Window.h"

#include <mutex>
#include <string>

namespace platform {

class Composition {
public:
    static Composition& instance();

    // The preedit text (UTF-8) and its cursor in characters; an empty text
    // ends a composition without a result. Nothing happens when the window
    // that receives keys has no input context.
    void edit(const std::string& utf8, int cursorCharacters);
    // Committed text in the code page: ends a running composition with it as
    // the result and answers true; false when none runs.
    bool commit(const std::string& codePageText);
    bool composing() const;

    // ImmGetCompositionStringA for GCS_COMPSTR, GCS_RESULTSTR (bytes copied,
    // or needed when size is 0) and GCS_CURSORPOS (the cursor's byte offset
    // in the composition string); negative for anything else.
    LONG read(DWORD index, void* buffer, DWORD size) const;
    // Posts the result's characters to window (WM_IME_COMPOSITION's default).
    void postResult(HWND window) const;

private:
    void end();

    mutable std::mutex mutex_;
    HWND target_ = nullptr;
    std::string text_;   // code page
    std::string result_; // code page
    int cursorBytes_ = 0;
};

// ImmGetCompositionStringA; window is the one whose composition is read.
LONG immGetCompositionString(HWND window, DWORD index, void* buffer, DWORD size);

} // namespace platform
