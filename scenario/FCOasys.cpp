/*
 * Runs the game host's two threads and the handshakes between them. The constructor starts the
 * window thread suspended, publishes the host, hooks the top-level window and only then resumes
 * the thread. The destructor undoes these steps, ending the scenario thread before the window
 * thread. The scenario thread's blocking calls share one pattern: wait for an event, reset it,
 * post or wait, and have the other side set it again, so each event carries one request at a time.
 * Once m_abortEvent is set, waits and the minimised loop throw ExitScenarioException.
 */
#include "scenario/FCOasys.h"

#include "app/window/FCWindow.h"
#include "foundation/Diagnostic.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/system/MessageQueue.h"
#include "platform/window/Window.h"
#include "scenario/FCScenario.h"
#include "scenario/UxEntryProtocol.h"
#include "scenario/UxOasysHook.h"
#include "scenario/UxOasysWindowThread.h"
#include "surface/FCVSurface24.h"

#include <cstring>
#include <thread>

namespace {

// Holds the most recently constructed host; the destructor clears it only while it still names
// that host.
std::atomic<FCOasys*> processHost{nullptr};

constexpr const char* defaultConfirmation = "ゲームを強制終了します。よろしいですか？";

void sleepMs(DWORD ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Sets the request event on every way out of a request, so that a request
// that failed never leaves the next one waiting.
class RequestRelease {
public:
    explicit RequestRelease(FCEvent& event) : m_event(event) {}
    RequestRelease(const RequestRelease&) = delete;
    RequestRelease& operator=(const RequestRelease&) = delete;
    ~RequestRelease() { m_event.set(); }

private:
    FCEvent& m_event;
};

} // namespace

FCOasys::FCOasys(HWND hostWindow) : m_hostWindow(hostWindow) {
    std::strcpy(m_confirmation, defaultConfirmation);
    m_requestEvent.create(true, true);
    m_waitEvent.create(true, true);
    m_menuEvent.create(true, true);
    m_abortEvent.create(true, false);
    // Starting suspended means the thread first runs with processHost, m_topLevel and the hook
    // already in place.
    m_windowThread.start(UxOasysWindowThread::run, this, CREATE_SUSPENDED);
    processHost = this;
    topLevelWindow(true);
    UxOasysHook::install(this, m_topLevel);
    m_windowThread.resume();
}

FCOasys::~FCOasys() {
    UxOasysHook::remove(m_topLevel);
    stopScenario();
    stopWindowThread();
    FCOasys* self = this;
    processHost.compare_exchange_strong(self, nullptr);
}

FCOasys* FCOasys::instance() {
    return processHost;
}

void FCOasys::stopScenario() {
    if (!m_scenarioThread.isRunning()) {
        return;
    }
    // Clearing m_waiting makes answerInput ignore late input. Setting m_waitEvent frees a thread
    // blocked at the start of waitInput, and m_abortEvent turns the wait itself into
    // ExitScenarioException.
    m_waiting = 0;
    m_waitEvent.set();
    m_abortEvent.set();
    m_scenarioThread.wait(INFINITE);
}

void FCOasys::stopWindowThread() {
    // When the quit message cannot be posted, nothing is waited for.
    if (m_windowThread.isRunning() && m_windowThread.post(quitMessage)) {
        m_windowThread.wait(INFINITE);
    }
}

void FCOasys::load(const char* moduleName) {
    if (m_module.load(moduleName, 0)) {
        return;
    }
    FCString text(moduleName ? moduleName : "");
    text.append("がロードできません");
    // The message is shown before the throw, and its text is the module name followed by a fixed
    // suffix.
    platform::messageBox(nullptr, text, "FCString class", MB_TASKMODAL | MB_SETFOREGROUND);
    throw CannotLoadException("FCOasys - load", text);
}

void FCOasys::start(const char* entryName) {
    if (m_scenarioThread.isRunning()) {
        return;
    }
    m_entryName = entryName ? entryName : "";
    // The stack size is read here, so setStackSize has no effect on a scenario thread that is
    // already running.
    m_scenarioThread.setStackSize(unsigned(m_stackSize));
    m_scenarioThread.start(UxEntryProtocol::run, this);
}

void* FCOasys::lookup(const char* functionName, const char* moduleName) {
    if (!functionName) {
        return nullptr;
    }
    // Moving the module out empties m_module before load calls free, so a module whose classes
    // still have live objects is not closed under them.
    if (moduleName && m_module.fileName() != moduleName) {
        // Objects whose classes live in the old module keep it loaded.
        FCScenario* scenario = m_currentScenario;
        if (scenario && m_module.handle() && scenario->hasObjectsOf(m_module)) {
            scenario->keepModule(new FCDll(std::move(m_module)));
        }
        load(moduleName);
    }
    return m_module.procAddress(functionName);
}

DWORD FCOasys::waitForScenario() {
    m_scenarioThread.wait(INFINITE);
    platform::Thread* thread = m_scenarioThread.handle();
    // The exit code is read after the wait; it is 0 when there is no thread handle.
    return thread ? thread->exitCode() : 0;
}

bool FCOasys::isAborted() {
    // A zero timeout turns the wait into a poll.
    return m_abortEvent.wait(0) == WAIT_OBJECT_0;
}

void FCOasys::waitWhileMoving(DWORD stepMs) {
    while (m_moving) {
        sleepMs(stepMs);
    }
}

int FCOasys::waitInput(int timeout, int mode, bool inMilliseconds) {
    waitWhileMoving(100);
    // The wait goes on until the previous wait or answer has set the event again. It is then
    // reset, so only answerInput or an abort ends the wait below.
    m_waitEvent.wait(INFINITE);
    m_waitEvent.reset();
    m_waitMode = mode;
    m_waiting = 1;
    DWORD ms = INFINITE;
    if (timeout != -1) {
        // Example: a timeout of 30 without inMilliseconds waits 3000 ms.
        ms = inMilliseconds ? DWORD(timeout) : DWORD(timeout) * 100;
    }
    platform::WaitObject* objects[] = {m_abortEvent.handle(), m_waitEvent.handle()};
    // The abort event comes first in the array, so index 0 means the game is ending and index 1
    // means input has answered.
    const DWORD result = platform::waitForMultipleObjects(2, objects, ms);
    m_waiting = 0;
    switch (result) {
    case WAIT_OBJECT_0:
        // Every path except an answer sets the event again itself; after an answer it is already
        // set, so the next waitInput is not blocked.
        m_waitEvent.set();
        throw ExitScenarioException();
    case WAIT_OBJECT_0 + 1:
        return m_inputCode;
    case WAIT_TIMEOUT:
        m_waitEvent.set();
        return waitTimedOut;
    default:
        m_waitEvent.set();
        return waitFailed;
    }
}

void FCOasys::answerInput(int code, LPARAM lParam) {
    if (!m_waiting) {
        return;
    }
    m_inputCode = code;
    m_inputLParam = lParam;
    int answer = code;
    // In mode 1, codes 1, 13 and 32 answer 13, codes 2 and 27 answer 27, and the wheel codes pass
    // unchanged. Any other code returns early, and the wait goes on. In other modes every code
    // passes except 16 and 17.
    if (m_waitMode == 1) {
        switch (code) {
        case 1:
        case 13:
        case 32:
            answer = 13;
            break;
        case 2:
        case 27:
            answer = 27;
            break;
        case wheelTowards:
        case wheelAway:
            break;
        default:
            return;
        }
    } else if (code == 16 || code == 17) {
        return;
    }
    m_inputCode = answer;
    // m_waiting is cleared before the event is set, so a second input that arrives before the
    // scenario thread wakes is ignored.
    m_waiting = 0;
    m_waitEvent.set();
}

HWND FCOasys::topLevelWindow(bool refresh) {
    if (refresh || !m_topLevel) {
        HWND window = m_hostWindow.handle();
        // Walks up the parents to the window that has none; refresh forces a new walk even when
        // one is cached.
        for (HWND parent = platform::getParent(window); parent;
             parent = platform::getParent(parent)) {
            window = parent;
        }
        m_topLevel = window;
    }
    return m_topLevel;
}

void FCOasys::waitWhileMinimised() {
    while (platform::isIconic(m_topLevel)) {
        if (isAborted()) {
            throw ExitScenarioException();
        }
        // Polls every 50 ms, so an abort while the window is minimised still ends the scenario.
        sleepMs(50);
    }
}

bool FCOasys::request(FCEvent& done, UINT message, WPARAM wParam, LPARAM lParam) {
    waitWhileMoving(50);
    done.wait(INFINITE);
    done.reset();
    // Built after the reset, so every return and any exception from waitWhileMinimised sets the
    // event again.
    RequestRelease release(done);
    waitWhileMinimised();
    if (!m_windowThread.post(message, wParam, lParam)) {
        return false;
    }
    platform::WaitObject* objects[] = {done.handle(), m_windowThread.handle()};
    // Waiting on the window thread too means a thread that ends without answering makes the
    // request return false instead of hanging.
    return platform::waitForMultipleObjects(2, objects, INFINITE) == WAIT_OBJECT_0;
}

FCVWin* FCOasys::requestWindow(const UxWindowRequest& windowRequest) {
    FCVWin* result = nullptr;
    // The window thread gets the addresses of result and of the request, which stay valid because
    // request blocks until it is done.
    if (!request(m_requestEvent, createMessage, reinterpret_cast<WPARAM>(&result),
                 reinterpret_cast<LPARAM>(&windowRequest))) {
        return nullptr;
    }
    return result;
}

bool FCOasys::destroyWindow(const char* name) {
    const FCString windowName(name ? name : "");
    return request(m_requestEvent, destroyMessage, reinterpret_cast<WPARAM>(&windowName), 0);
}

void FCOasys::destroyWindowsOfKind(int kind) {
    // Names are copied under the lock and destroyed outside it: each destroyWindow waits for the
    // window thread, which takes the same lock when it removes a window.
    FCXList<FCString> names;
    {
        FCAutoLock guard(m_windowListLock);
        for (FCVWin* window : m_windows) {
            if (window->kind() == kind) {
                names.append(new FCString(window->name()), true);
            }
        }
    }
    for (FCString* name : names) {
        destroyWindow(*name);
    }
}

int FCOasys::popupMenu(UxMenuRequest& menuRequest) {
    // Starts at 0, so a request that fails answers "none chosen".
    menuRequest.chosen = 0;
    request(m_menuEvent, menuMessage, 0, reinterpret_cast<LPARAM>(&menuRequest));
    return menuRequest.chosen;
}

FCVWin* FCOasys::findWindow(const char* name) {
    FCAutoLock guard(m_windowListLock);
    // findListed takes no lock of its own, so every caller holds m_windowListLock.
    return findListed(name);
}

FCVWin* FCOasys::findListedWindow(HWND handle) {
    FCAutoLock guard(m_windowListLock);
    for (FCVWin* window : m_windows) {
        if (window->handle() == handle) {
            return window;
        }
    }
    return nullptr;
}

FCVWin* FCOasys::findListed(const char* name) {
    for (FCVWin* window : m_windows) {
        if (window->name() == name) {
            return window;
        }
    }
    return nullptr;
}

void FCOasys::setConfirmationText(const char* text) {
    // At most 255 bytes are copied and the last byte is always a terminator, so longer text is
    // cut. Empty text turns the question off in forceExit.
    std::strncpy(m_confirmation, text ? text : "", sizeof m_confirmation - 1);
    m_confirmation[sizeof m_confirmation - 1] = '\0';
}

void FCOasys::setGameSize(int width, int height, const FCRect& rect) {
    m_gameWidth = width;
    m_gameHeight = height;
    m_gameRect = rect;
}

void FCOasys::showPicture(const char* fileName) {
    std::shared_ptr<FCVSurface24> picture;
    if (fileName && *fileName) {
        // The picture is read outside the lock and only swapped under it. The old picture lives on
        // for as long as onPaint still holds it.
        picture = std::make_shared<FCVSurface24>(false);
        picture->load(fileName);
    }
    {
        FCAutoLock guard(m_pictureLock);
        m_picture = std::move(picture);
    }
    platform::invalidateRect(hostWindow(), nullptr, false);
}

std::shared_ptr<const FCVSurface24> FCOasys::picture() {
    FCAutoLock guard(m_pictureLock);
    return m_picture;
}

void FCOasys::setLayerViewport(HWND window, FCLayerViewport* viewport) {
    m_layerViewportWindow = window;
    m_layerViewport = viewport;
}

void FCOasys::forceExit() {
    // An empty confirmation skips the question; a refused question leaves the game running.
    if (m_confirmation[0] && !UxOasysHook::confirmExit(this)) {
        return;
    }
    if (platform::isIconic(m_topLevel)) {
        platform::showWindow(m_topLevel, SW_SHOWNORMAL);
    }
    // Ends the host window's modal loop, then the abort event releases the scenario thread's
    // waits.
    platform::postMessage(m_hostWindow.handle(), endModalMessage, 0, 0);
    m_abortEvent.set();
}
