/*
 * Implements the main window: the constructor settles the user folder, applySettings copies what
 * start-up read, and onCreated turns settings and process flags into the game view's start record,
 * which starts the game. applySettings must come before creation, since onCreated reads the stored
 * settings. The game view is owned through m_gameView and deleted on close, or in the destructor.
 */
#include "app/main/FCMainWindow.h"

#include "app/FCCmdParam.h"
#include "app/UxSystemFlags.h"
#include "app/UxUserFolder.h"
#include "foundation/FCMessageCatalog.h"
#include "foundation/UxLanguage.h"
#include "platform/dialogs/MessageBox.h"
#include "scenario/FCGameView.h"

namespace {

constexpr DWORD windowConfigDialogFlag = 1u << 0;
constexpr DWORD winConfigFlag = 1u << 2;
constexpr int lowColourText = 77;
constexpr const char* managerCaption = "Lumivex Manager";

} // namespace

FCMainWindow::FCMainWindow(HINSTANCE instance, const char* commandLine, int showCommand,
                           const char* userFolder)
    : FCAppWindow(instance, commandLine, showCommand), m_userFolder(userFolder) {
    const UxCommandSwitches switches = FCCmdParam(commandLine).switches();
    m_editorTarget = switches.editorTarget;
    // A non-empty /U replaces the folder given by the settings; either one is expanded afterwards.
    if (switches.userFolder.length()) {
        m_userFolder = switches.userFolder;
    }
    m_userFolder = UxUserFolder::expand(m_userFolder);
}

FCMainWindow::~FCMainWindow() {
    // A window still open (start-up stopped inside the loop) closes here,
    // which ends the game first.
    if (isLive()) {
        // The close runs onClose, which deletes the view and clears m_gameView, so the delete
        // below then meets a null pointer.
        platform::sendMessage(m_handle, WM_CLOSE, 0, 0);
    }
    delete m_gameView;
    // Reset here because m_languageModule, whose handle may be the resource module, is destroyed
    // only after this body.
    setResourceModule(nullptr);
}

void FCMainWindow::loadLanguageModule(const char* name) {
    if (m_languageModule.load(name, 0)) {
        setResourceModule(m_languageModule.handle());
    }
}

void FCMainWindow::applySettings(const UxGameSettings& settings, const char* windowClassName,
                                 const char* windowTitle) {
    m_settings = settings;
    m_className = windowClassName;
    m_title = windowTitle;
    m_displayMode = settings.displayMode;
    m_debug = settings.debug != 0;
    m_gameWidth = settings.viewWidth;
    m_gameHeight = settings.viewHeight;
    m_fit = settings.fit;
    // Flags are only added by this method, never cleared.
    if (UxSystemFlags::has(UxSystemFlags::windowConfigDialogBit)) {
        m_windowFlags |= windowConfigDialogFlag;
    }
    if (settings.winConfig >= 1) {
        m_windowFlags |= winConfigFlag;
    }
}

const char* FCMainWindow::className() {
    return m_className;
}
const char* FCMainWindow::title() {
    return m_title;
}
DWORD FCMainWindow::style() {
    return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
}
HBRUSH FCMainWindow::background() {
    static const HBRUSH black = platform::createSolidBrush(0);
    return black;
}

int FCMainWindow::width() {
    return m_gameWidth;
}
int FCMainWindow::height() {
    return m_gameHeight;
}

void FCMainWindow::onCreated() {
    warnOfLowColour();
    UxGameStart start;
    start.scenarioModule = m_settings.scenario;
    start.entry = m_settings.entry;
    start.userFolder = m_userFolder;
    start.stackKb = m_settings.scenarioStack;
    start.noAbortCheck = UxSystemFlags::has(UxSystemFlags::noAbortCheckBit);
    start.editorMode = UxSystemFlags::editorMode();
    start.resizeMode = UxSystemFlags::resizeMode();
    // Example: started maximised with a /C target and not resizable gives 1 | 4 = 5.
    start.hostFlags = (UxSystemFlags::has(UxSystemFlags::startMaximisedBit) ? 1 : 0) |
                      (UxSystemFlags::has(UxSystemFlags::resizableBit) ? 2 : 0) |
                      (m_editorTarget.length() ? 4 : 0);
    start.width = m_gameWidth;
    start.height = m_gameHeight;
    start.gameRect = m_gameRect;
    start.layout = this;
    // Needs m_handle, so it can run only once the window exists.
    m_gameView = new FCGameView(m_handle, start);
    m_gameView->create();
    // The game size is packed width low, height high, each cut to 16 bits: 640 by 480 gives
    // 0x01E00280.
    post(WM_SIZE, 0, LPARAM(MAKELONG(WORD(m_gameWidth), WORD(m_gameHeight))));
    windowRect(m_windowRect);
    clientRect(m_clientRect);
}

BOOL FCMainWindow::onClose(WPARAM, LPARAM) {
    if (m_gameView) {
        // m_gameView is cleared before the delete so that a second close, such as the
        // destructor's, finds no view; the failure is read while the view still exists.
        FCGameView* view = m_gameView;
        m_gameView = nullptr;
        m_gameFailed = view->gameFailed();
        delete view;
    }
    return TRUE;
}

LRESULT FCMainWindow::onApp(UINT message, WPARAM wParam, LPARAM lParam) {
    // Only bring-to-front is handled here; every other message, the scene-name command included,
    // goes to the base class.
    if (message == linkServiceMessage && wParam == bringToFrontCommand) {
        bringToFront();
        return 0;
    }
    return FCAppWindow::onApp(message, wParam, lParam);
}

LRESULT FCMainWindow::onTimer(WPARAM wParam, LPARAM lParam) {
    if (wParam == settleTimer) {
        // Killed first, so one settling follows each start of the timer.
        platform::killTimer(m_handle, settleTimer);
        settleLayout();
        return 0;
    }
    return FCAppWindow::onTimer(wParam, lParam);
}

void FCMainWindow::layoutView(int width, int height) {
    m_viewSize = FCSize(width, height);
}

void FCMainWindow::settleLayout() {
    windowRect(m_windowRect);
    clientRect(m_clientRect);
    if (m_gameView) {
        platform::invalidateRect(m_gameView->handle(), nullptr, FALSE);
    }
}

void FCMainWindow::warnOfLowColour() {
    if (m_monitors.hasLowColour()) {
        platform::messageBox(m_handle, catalogText(lowColourText), managerCaption, MB_OK);
    }
}

void FCMainWindow::bringToFront() {
    if (platform::isIconic(m_handle)) {
        platform::showWindow(m_handle, SW_RESTORE);
    }
    platform::setForegroundWindow(m_handle);
}
