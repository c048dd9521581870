#pragma once

#include "app/window/FCWindow.h"

// The application's main window class: keeps what the entry point was
// given and runs the main thread's message loop.
class FCAppWindow : public FCWindow {
public:
    FCAppWindow(HINSTANCE instance, const char* commandLine, int showCommand);
    ~FCAppWindow() override;
    int kind() const override;
    LRESULT onDestroy(WPARAM wParam, LPARAM lParam) override;

    // Only calls run.
    virtual int execute();
    // Gets and dispatches the thread's messages until WM_QUIT and returns
    // its exit code.
    virtual int run();

    HINSTANCE instance() const { return m_instance; }
    const FCString& commandLine() const { return m_commandLine; }
    int initialShowCommand() const { return m_showCommand; }

protected:
    HINSTANCE m_instance;
    FCString m_commandLine;
    int m_showCommand;
};
