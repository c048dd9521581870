#pragma once

#include "app/UxGameSettings.h"
#include "app/UxImeControl.h"
#include "app/main/UxLanguageChoice.h"
#include "app/main/UxSingleInstance.h"
#include "platform/WinTypes.h"

#include <atomic>
#include <memory>

class FCMainWindow;

// The process from its entry to its exit: settings and command line, the
// language, one copy per CLASS, the user folder, the main window and its
// message loop, and the way back. Every stop undoes what exists.
class UxStartup {
public:
    // The exit code of a start-up that stopped or a game that failed.
    static constexpr int failureExitCode = 1;

    UxStartup(HINSTANCE instance, const char* commandLine, int showCommand);
    ~UxStartup();
    UxStartup(const UxStartup&) = delete;
    UxStartup& operator=(const UxStartup&) = delete;

    // The process's exit code: 0 after a game that ended normally or when
    // another copy runs; failureExitCode when start-up stopped, the game
    // ended by an error or an exception of any type escaped start-up or
    // the message loop (said on standard error).
    int run();

    // The names that the settings give the process.
    const FCString& windowClassName() const { return m_windowClassName; }
    const FCString& systemDataName() const { return m_systemDataName; }
    const FCString& title() const { return m_title; }
    const FCString& version() const { return m_version; }

private:
    int start();
    void readCommandLine();
    void readSettings();
    void chooseLanguage();
    bool holdSingleInstance();
    bool createMainWindow();
    int runLoop();
    void inhibitScreenSaver();
    void restoreScreenSaver();

    HINSTANCE m_instance;
    FCString m_commandLine;
    int m_showCommand;
    UxGameSettings m_settings;
    UxLanguageChoice m_language;
    FCString m_windowClassName;
    FCString m_systemDataName;
    FCString m_title;
    FCString m_version;
    // The window that later copies bring to the front.
    std::atomic<HWND> m_frontWindow{nullptr};
    UxSingleInstance m_singleInstance;
    std::unique_ptr<FCMainWindow> m_mainWindow;
    bool m_screenSaverWasOn = false;
    UxImeControl m_imeControl;
};
