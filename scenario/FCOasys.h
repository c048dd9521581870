#pragma once

#include "app/window/FCVWin.h"
#include "foundation/FCCriticalSection.h"
#include "foundation/FCEvent.h"
#include "foundation/FCRect.h"
#include "foundation/FCString.h"
#include "foundation/FCThread.h"
#include "foundation/FCXList.h"
#include "scenario/FCDll.h"
#include "scenario/UxMenuRequest.h"
#include "scenario/UxWindowRequest.h"

#include <atomic>
#include <memory>
#include <vector>

class FCLayerViewport;
class FCScenario;
class FCVSurface24;
class FCWindow;

// The game host: the bridge between the windows of the main thread and the
// game's code. Its window thread makes and runs every game window and turns
// input into answers; its scenario thread runs the modules. It hooks the
// top-level window for input and the close box, and offers the scenario
// blocking operations (wait for input, make and destroy windows) carried
// out on the window thread. One host per process.
class FCOasys {
public:
    // Thread messages of the window thread.
    static constexpr UINT quitMessage = 1124;
    static constexpr UINT createMessage = 1125;
    static constexpr UINT destroyMessage = 1126;
    static constexpr UINT destroyAllMessage = 1127;
    static constexpr UINT cursorMessage = 1128;
    static constexpr UINT activateAppMessage = 1129;
    static constexpr UINT activationMessage = 1130;
    static constexpr UINT menuMessage = 1131;
    static constexpr UINT beginWaitMessage = 1134;
    static constexpr UINT inputMessage = 1135;
    static constexpr UINT restoreFocusMessage = 1136;
    // To the host window.
    static constexpr UINT endModalMessage = 1123;
    static constexpr UINT scenarioEndedMessage = 1213;
    static constexpr UINT confirmExitMessage = 0x8001;
    // The wParam of confirmExitMessage that the game view recognises.
    static constexpr WPARAM confirmationGuard = 0x4C564558;
    // Answers of waitInput besides the input codes.
    static constexpr int waitTimedOut = 258;
    static constexpr int waitFailed = -1;
    // Wheel answers: towards the user, away from the user.
    static constexpr int wheelTowards = 0xFFF1;
    static constexpr int wheelAway = 0xFFF2;
    // Host flags.
    static constexpr int startMaximisedFlag = 1;
    static constexpr int resizableFlag = 2;
    static constexpr int editorTargetFlag = 4;

    // Starts the window thread and hooks the top-level window of hostWindow.
    explicit FCOasys(HWND hostWindow);
    FCOasys(const FCOasys&) = delete;
    FCOasys& operator=(const FCOasys&) = delete;
    // Removes the hook, ends the scenario (waits are cancelled) and then the
    // window thread, which deletes the windows.
    virtual ~FCOasys();

    // The process's host, null when there is none.
    static FCOasys* instance();

    // Loads the scenario module; on failure shows and throws
    // CannotLoadException ("FCOasys - load").
    void load(const char* moduleName);
    // Starts the scenario thread with entryName unless it runs already.
    void start(const char* entryName);
    // The entry functionName of moduleName, which is loaded first when it is
    // not the loaded one. Null for a null name or a missing entry.
    void* lookup(const char* functionName, const char* moduleName);
    // Blocks the scenario thread until input answers: the input code,
    // waitTimedOut or waitFailed. timeout -1 waits without limit, otherwise
    // in 100 ms units unless inMilliseconds. Throws ExitScenarioException
    // when the game is being ended.
    int waitInput(int timeout, int mode, bool inMilliseconds);
    HWND topLevelWindow(bool refresh);

    // Blocking requests of the scenario thread, carried out by the window
    // thread. Null or false when the request could not be made or failed.
    FCVWin* requestWindow(const UxWindowRequest& request);
    bool destroyWindow(const char* name);
    void destroyWindowsOfKind(int kind);
    // Shows the request's menu; the chosen command, 0 for none.
    int popupMenu(UxMenuRequest& request);
    FCVWin* findWindow(const char* name);
    // The listed window of a handle, or null.
    FCVWin* findListedWindow(HWND handle);
    // While the window thread drags a window, requests and waits hold back.
    void setMoving(bool moving) { m_moving = moving ? 1 : 0; }

    // Window thread: makes the requested window, or finds the listed one of
    // that name (and kind); *out is null when there is none.
    void winCreate(const UxWindowRequest& request, FCVWin** out);

    // Ends the game as the close box does, after the confirmation.
    void forceExit();

    // Settings from the game view.
    void setStackSize(int bytes) { m_stackSize = bytes; }
    void setConfirmationText(const char* text);
    const char* confirmationText() const { return m_confirmation; }
    void setMainWindow(HWND window) { m_mainWindow = window; }
    void setResizeMode(int mode) { m_resizeMode = mode; }
    void setGameSize(int width, int height, const FCRect& rect);
    void setHostFlags(int flags) { m_hostFlags = flags; }
    void setEditorMode(int mode) { m_editorMode = mode; }
    void setInitArgument(const char* text) { m_initArgument = text; }
    void setResidentModuleName(const char* name) { m_residentModuleName = name; }

    // What the scenario procedure reads and sets.
    const FCString& initArgument() const { return m_initArgument; }
    const FCString& residentModuleName() const { return m_residentModuleName; }
    const FCString& entryName() const { return m_entryName; }
    FCDll& module() { return m_module; }
    HWND hostWindow() const { return m_hostWindow.handle(); }
    FCScenario* currentScenario() const { return m_currentScenario; }
    void setCurrentScenario(FCScenario* scenario) { m_currentScenario = scenario; }
    // Between the end of the chain and the end of "EXIT_ENTRY": input dropped.
    void setEnding(bool ending) { m_ending = ending ? 1 : 0; }
    bool isEnding() const { return m_ending != 0; }
    bool isAborted();
    bool isScenarioRunning() const { return m_scenarioThread.isRunning(); }
    // Waits (serving sent messages) until the scenario thread has ended;
    // its exit code: 0, or 256 after an error.
    DWORD waitForScenario();
    DWORD scenarioThreadId() const { return m_scenarioThread.id(); }
    // The window that must keep the keyboard focus, or null. Windows of the
    // host are held by handle where other threads read them: those threads
    // may see them destroyed.
    void setFocusWindow(HWND window) { m_focusWindow = window; }
    void setLayerViewport(HWND window, FCLayerViewport* viewport);
    // The game's main layer viewport, null when none is set or its window
    // was destroyed: for the scenario thread, which asked for it.
    FCLayerViewport* layerViewport() const { return m_layerViewport; }
    // Its window, for the services of other threads.
    HWND layerViewportWindow() const { return m_layerViewportWindow; }
    int gameWidth() const { return m_gameWidth; }
    int gameHeight() const { return m_gameHeight; }
    bool isWaiting() const { return m_waiting != 0; }
    // Reads a picture file that the game view then shows where the game's
    // windows leave it uncovered, from its top left corner; null or empty
    // leaves the view black. The host makes the picture itself, so that it
    // outlives the module that named it. Any thread: the view repaints.
    void showPicture(const char* fileName);
    std::shared_ptr<const FCVSurface24> picture();

private:
    friend class UxOasysWindowThread;
    friend class UxOasysHook;

    // One blocking request: posts message to the window thread and waits
    // until it sets done. False when it was not posted or the window thread
    // ended first.
    bool request(FCEvent& done, UINT message, WPARAM wParam, LPARAM lParam);
    // Window thread: shows the menu of a request with a hidden owner.
    void showMenu(UxMenuRequest& request);
    void waitWhileMoving(DWORD stepMs);
    void waitWhileMinimised();
    // Window thread: the answer of one piece of input while waiting.
    void answerInput(int code, LPARAM lParam);
    void removeWindow(const FCString& name);
    void deleteAllWindows();
    FCVWin* findListed(const char* name);
    FCVWin* makeWindow(const UxWindowRequest& request, HWND parent);
    FCVWin* makePopup(const UxWindowRequest& request, HWND parent);
    void unlist(FCVWin* window, std::vector<FCVWin*>& unlisted);
    // Window thread: every pop-up viewport takes the activation.
    void activatePopups(int active);
    void stopScenario();
    void stopWindowThread();

    HWND m_topLevel = nullptr;
    FCVWin m_hostWindow;
    FCEvent m_requestEvent;
    FCEvent m_waitEvent;
    FCEvent m_menuEvent;
    FCEvent m_abortEvent;
    std::atomic<int> m_waiting{0};
    std::atomic<int> m_waitMode{0};
    std::atomic<int> m_inputCode{0};
    std::atomic<LPARAM> m_inputLParam{0};
    std::atomic<HWND> m_focusWindow{nullptr};
    FCThread m_windowThread;
    std::atomic<int> m_ending{0};
    FCCriticalSection m_windowListLock;
    FCString m_residentModuleName;
    FCString m_entryName;
    FCDll m_module;
    FCThread m_scenarioThread;
    FCXList<FCVWin> m_windows;
    int m_stackSize = 2048 * 1024;
    std::atomic<int> m_active{1};
    std::atomic<int> m_moving{0};
    FCString m_initArgument;
    int m_editorMode = 0;
    HWND m_mainWindow = nullptr;
    std::atomic<HWND> m_layerViewportWindow{nullptr};
    std::atomic<FCLayerViewport*> m_layerViewport{nullptr};
    int m_resizeMode = 0;
    int m_hostFlags = 0;
    int m_gameWidth = 0;
    int m_gameHeight = 0;
    FCRect m_gameRect;
    FCString m_sceneText;
    FCString m_text;
    int m_sceneNumber = 0;
    char m_confirmation[256];
    std::atomic<FCScenario*> m_currentScenario{nullptr};
    HWND m_editorWindow = nullptr;
    FCCriticalSection m_pictureLock;
    std::shared_ptr<const FCVSurface24> m_picture;
};
