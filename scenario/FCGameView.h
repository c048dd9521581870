#pragma once

#include "app/window/FCChildWindow.h"
#include "scenario/UxGameStart.h"

class FCOasys;

// The child window of the main window that holds the game: it starts the
// host when it is created, answers the host services of the main thread and
// closes the main window when the scenario has ended.
class FCGameView : public FCChildWindow {
public:
    // Services of the WM_USER range.
    static constexpr UINT maximiseMessage = 1117;
    static constexpr UINT restoreMessage = 1118;
    static constexpr UINT windowStateMessage = 1119;
    static constexpr UINT windowQueryMessage = 1120;
    static constexpr UINT placementMessage = 1121;
    // The main window's placement service and its key.
    static constexpr UINT mainPlacementMessage = 0x8002;
    static constexpr WPARAM placementKey = 1234322;
    // Catalogue messages of the forced-exit question.
    static constexpr int editorExitText = 66;
    static constexpr int gameExitText = 67;
    static constexpr int exitCaption = 68;

    FCGameView(HWND mainWindow, const UxGameStart& start);
    // Deletes the host, which ends the scenario and the window thread.
    ~FCGameView() override;
    int kind() const override;

    UINT classStyle() override;
    HBRUSH background() override;
    const char* className() override;
    // Starts the game; a scenario module that cannot be loaded throws
    // CannotLoadException after its message.
    void onCreated() override;
    LRESULT onEraseBkgnd(WPARAM wParam, LPARAM lParam) override;
    // A restored or maximised size goes to the main window's layout, whose
    // timer then settles it.
    LRESULT onSize(WPARAM wParam, LPARAM lParam) override;
    // The host's picture, where there is one.
    void onPaint(PAINTSTRUCT& paint) override;
    LRESULT onUser(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT onApp(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Clicks on the view itself reach the top-level window's hook, so that a
    // game without windows of its own still answers them.
    LRESULT onLButtonDown(WPARAM wParam, LPARAM lParam) override;

    FCOasys* host() const { return m_host; }
    // Whether the scenario ended by an error, not by the player's forced
    // exit (known once it has ended).
    bool gameFailed() const { return m_gameFailed; }

private:
    void startGame();
    int confirmExit();
    void scenarioEnded();

    FCOasys* m_host = nullptr;
    HWND m_mainWindow;
    UxGameStart m_start;
    bool m_gameFailed = false;
};
