#pragma once

#include "app/UxGameSettings.h"
#include "app/UxMonitorTable.h"
#include "app/window/FCAppWindow.h"
#include "foundation/FCRect.h"
#include "foundation/FCSize.h"
#include "scenario/FCDll.h"
#include "scenario/UxViewLayout.h"

class FCGameView;

// The game's main window: it holds the game view (and through it the host),
// the user folder, the editor target and the settings that the running game
// reads; closing it ends the game.
class FCMainWindow : public FCAppWindow, public UxViewLayout {
public:
    // Sub-command of the editor-link service 0x8006 that brings the window
    // to the front (restored when minimised).
    static constexpr UINT linkServiceMessage = 0x8006;
    static constexpr WPARAM bringToFrontCommand = 128;
    static constexpr WPARAM takeSceneNameCommand = 0x100;
    static constexpr UINT placementMessage = 0x8002;

    // Reads /C, /U and a bare argument of the command line; the user folder
    // (USER_FOLDER or /U) with "%LocalData%" and "%AppData%" expanded.
    FCMainWindow(HINSTANCE instance, const char* commandLine, int showCommand,
                 const char* userFolder);
    ~FCMainWindow() override;

    // Loads the language's module and makes it the resource module; a
    // missing module leaves the executable's resources.
    void loadLanguageModule(const char* name);
    // Counts the monitors and records each one's mode.
    void recordMonitors() { m_monitors.record(); }
    // What start-up read: the class and title of the window, the game size,
    // the display mode, the debug flag and the fit.
    void applySettings(const UxGameSettings& settings, const char* windowClassName,
                       const char* windowTitle);

    const char* className() override;
    const char* title() override;
    DWORD style() override;
    // Black, the colour of an empty game screen.
    HBRUSH background() override;
    int width() override;
    int height() override;
    // Warns of a palette monitor, then makes the game view, which starts
    // the game.
    void onCreated() override;
    // Ends the game (the game view and its threads) before the window goes.
    BOOL onClose(WPARAM wParam, LPARAM lParam) override;
    LRESULT onApp(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Timer 1 settles the layout once the view's size stopped changing.
    LRESULT onTimer(WPARAM wParam, LPARAM lParam) override;
    // The game view's new size. The layout of the display modes (scaling
    // the picture into the view) starts from here; for now the size is
    // recorded.
    void layoutView(int width, int height) override;

    const UxMonitorTable& monitors() const { return m_monitors; }
    const FCString& userFolder() const { return m_userFolder; }
    const FCString& editorTarget() const { return m_editorTarget; }
    FCGameView* gameView() const { return m_gameView; }
    // The game view's size as the layout last received it.
    FCSize viewSize() const { return m_viewSize; }
    // Whether the game ended by an error.
    bool gameFailed() const { return m_gameFailed; }

private:
    void bringToFront();
    // The window's rectangles are taken again and the view repainted.
    void settleLayout();
    void warnOfLowColour();

    UxMonitorTable m_monitors;
    FCRect m_clientRect;
    FCRect m_windowRect;
    int m_gameWidth = 640;
    int m_gameHeight = 480;
    FCSize m_viewSize;
    bool m_debug = false;
    FCRect m_gameRect;
    FCString m_editorTarget;
    FCString m_userFolder;
    int m_displayMode = 0;
    DWORD m_windowFlags = 0;
    int m_fit = 0;
    FCGameView* m_gameView = nullptr;
    FCDll m_languageModule;
    UxGameSettings m_settings;
    FCString m_className;
    FCString m_title;
    bool m_gameFailed = false;
};
