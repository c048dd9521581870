#pragma once

#include "platform/window/Window.h"

class FCOasys;

// The host's hook of the top-level window (main thread): input while the
// scenario waits becomes answers for the window thread, activation and focus
// are passed on to the game windows, and the close box ends the game through
// the scenario thread instead of closing the window.
class UxOasysHook {
public:
    static void install(FCOasys* host, HWND topLevel);
    static void remove(HWND topLevel);
    // The forced-exit confirmation: the host window's dialog, or a message
    // box when it gives no answer. True when the player confirmed.
    static bool confirmExit(FCOasys* host);

private:
    static LRESULT procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void postAnswer(FCOasys& host, int code, LPARAM lParam);
    static void activateApp(FCOasys& host, HWND window, bool active);
};
